// What the browser's platform layer tells the browser game's own entry point (web/web_main.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The digest of the frame the last flip showed, taken in a replay only (0 before).
uint64_t web_last_frame_digest();

// The sounds asked for and the boxes shown so far, as the desktop's replay tool gathers them.
struct WebReplayNotes {
  long long sounds = 0;
  uint64_t sounds_digest = 0;      // of every sound's number and the frames shown before it
  std::vector<std::string> boxes;  // "title | text", each "\n" of the text written as \n
};
const WebReplayNotes& web_replay_notes();
