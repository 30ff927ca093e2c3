// The real keyboard table: physical keys (USB HID usages, as the device reports them) to the
// game's scan codes. The keypad keeps its own codes, distinct from the main row.
#include "platform/sdl/keyboard_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct KeyCase {
  const char* key;
  int usage;      // USB HID keyboard usage
  int game_code;  // PC set-1 scan code the game tests
};

const KeyCase GAME_KEYS[] = {
    {"Escape", 41, 1},
    {"Space", 44, 57},
    {"P", 19, 25},
    {"main-row 0", 39, 11},
    {"main-row 1", 30, 2},
    {"main-row 2", 31, 3},
    {"main-row 3", 32, 4},
    {"keypad 0", 98, 82},
    {"keypad 1", 89, 79},
    {"keypad 2", 90, 80},
    {"keypad 3", 91, 81},
    {"Up", 82, 200},
    {"Down", 81, 208},
    {"Left", 80, 203},
    {"Right", 79, 205},
    {"Page Up", 75, 201},
    {"Page Down", 78, 209},
    // Fullscreen (F11, Alt+Enter) and continuing from the title (C).
    {"F11", 68, 87},
    {"Return", 40, 28},
    {"keypad Enter", 88, 156},
    {"left Alt", 226, 56},
    {"right Alt", 230, 184},
    {"C", 6, 46},
};

const KeyCase OTHER_KEYS[] = {
    {"A", 4, 30},
    {"Q", 20, 16},
    {"Z", 29, 44},
    {"M", 16, 50},
    {"main-row 9", 38, 10},
    {"Tab", 43, 15},
    {"Backspace", 42, 14},
    {"F1", 58, 59},
    {"F10", 67, 68},
    {"F12", 69, 88},
    {"keypad 5", 93, 76},
    {"keypad 9", 97, 73},
    {"keypad /", 84, 181},
    {"Home", 74, 199},
    {"End", 77, 207},
    {"Insert", 73, 210},
    {"Delete", 76, 211},
    {"left Shift", 225, 42},
    {"right Shift", 229, 54},
    {"left Control", 224, 29},
    {"right Control", 228, 157},
};

TEST(KeyboardTable, TheGamesKeysHaveTheirCodes) {
  for (const KeyCase& k : GAME_KEYS) EXPECT_EQ(game_scan_code(k.usage), k.game_code) << k.key;
}

TEST(KeyboardTable, OtherKeysFollowThePcNumbering) {
  for (const KeyCase& k : OTHER_KEYS) EXPECT_EQ(game_scan_code(k.usage), k.game_code) << k.key;
}

TEST(KeyboardTable, KeypadDigitsDifferFromMainRowDigits) {
  for (int digit = 0; digit <= 9; ++digit) {
    const int main_row = game_scan_code(digit == 0 ? 39 : 29 + digit);
    const int keypad = game_scan_code(digit == 0 ? 98 : 88 + digit);
    EXPECT_NE(main_row, 0) << digit;
    EXPECT_NE(keypad, 0) << digit;
    EXPECT_NE(main_row, keypad) << digit;
  }
}

TEST(KeyboardTable, CodesAreInRangeAndNoTwoKeysShareOne) {
  std::multiset<int> codes;
  for (int usage = 0; usage < 256; ++usage) {
    const int code = game_scan_code(usage);
    EXPECT_GE(code, 0);
    EXPECT_LT(code, KEY_CODE_COUNT);
    if (code != 0 && usage != 50) codes.insert(code);  // 50, the ISO hash key, sits where backslash does
  }
  for (int code : codes) EXPECT_EQ(codes.count(code), 1u) << "scan code " << code;
  EXPECT_GT(codes.size(), 100u);
  EXPECT_EQ(game_scan_code(0), 0);
  EXPECT_EQ(game_scan_code(255), 0);
}

}  // namespace
