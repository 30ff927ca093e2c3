// The game's key codes: the scan codes a keyboard snapshot is read by (the classic PC set-1
// numbering, extended keys at 128 and up), the same on every platform and in recorded games.
// Every device layer turns its own keys into these before anything else sees them.
#pragma once

constexpr int KEY_CODE_COUNT = 256;  // codes 0..255; 0 is no key

constexpr int KEY_ESCAPE = 1;
constexpr int KEY_1 = 2;
constexpr int KEY_2 = 3;
constexpr int KEY_3 = 4;
constexpr int KEY_0 = 11;
constexpr int KEY_BACKSPACE = 14;
constexpr int KEY_TAB = 15;
constexpr int KEY_P = 25;
constexpr int KEY_ENTER = 28;
constexpr int KEY_STEER_LEFT = 30;   // the key left of S: Q on a French keyboard, A on an English one
constexpr int KEY_STEER_RIGHT = 32;  // the key right of S: D on both
constexpr int KEY_SHIFT_LEFT = 42;
constexpr int KEY_C = 46;
constexpr int KEY_M = 50;
constexpr int KEY_SHIFT_RIGHT = 54;
constexpr int KEY_ALT = 56;
constexpr int KEY_SPACE = 57;
constexpr int KEY_F1 = 59;
constexpr int KEY_F11 = 87;
constexpr int KEY_PAD_1 = 79;
constexpr int KEY_PAD_2 = 80;
constexpr int KEY_PAD_3 = 81;
constexpr int KEY_PAD_0 = 82;
constexpr int KEY_PAD_ENTER = 156;
constexpr int KEY_ALT_GR = 184;
constexpr int KEY_UP = 200;
constexpr int KEY_PAGE_UP = 201;
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_DOWN = 208;
constexpr int KEY_PAGE_DOWN = 209;

// The digit keys 0..9 of the main row and of the keypad.
constexpr int MAIN_ROW_DIGIT_KEYS[10] = {KEY_0, KEY_1, KEY_2, KEY_3, 5, 6, 7, 8, 9, 10};
constexpr int KEYPAD_DIGIT_KEYS[10] = {KEY_PAD_0, KEY_PAD_1, KEY_PAD_2, KEY_PAD_3, 75, 76, 77, 71, 72, 73};
