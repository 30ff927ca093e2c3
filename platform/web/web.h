// What the browser's platform layer tells the browser game's own entry point (web/web_main.cpp).
#pragma once

#include <cstdint>

// The digest of the frame the last flip showed, taken in a replay only (0 before).
uint64_t web_last_frame_digest();
