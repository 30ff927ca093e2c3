// The keyboard table: device scan codes (USB HID keyboard usages, which SDL's scancodes are) to
// the game's scan codes (the classic PC set-1 numbering, extended keys at 128 and up).
#pragma once

#include "platform/keys.h"

// The game's scan code for a device key, 0 for keys the game has no code for.
int game_scan_code(int device_scan_code);
