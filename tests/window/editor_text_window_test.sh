#!/usr/bin/env bash
# The level editor on a level text (a bundled level's, with its comments): it opens with its
# grid where the text puts it and the bundled backdrop it names; a brick of the type the wheel
# picks is painted, and Ctrl+S saves the ".zor" beside it and the text too, which then compiles
# to that very file, and the text as it was written is kept beside it as "NAME.txt~".
# Usage: editor_text_window_test.sh GAME_BINARY LEVEL_TOOL.
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
source "$HERE/../support/window/editor_session.sh"
need_tools import convert python3
[ -x "${2:-}" ] || { echo "FAIL: no level tool at ${2:-(none)}"; exit 1; }
session_begin "${1:-}"

SOURCE="$HERE/../../levels/nivo3.txt"
cp "$SOURCE" "$WORK/tours.txt"
editor_begin "$2" "$WORK/tours.txt"

# The text's origin is 16 32: its first tower's top-left brick (row 6, column 3) is drawn at
# x = 16 - 4 + 3 * 32 = 108, y = 32 + 6 * 16 = 128; the cell left of it is empty.
poll 30 lit_at 116 136 || fail "the text's bricks are not where its grid puts them"
backdrop_drawn() { editor_shot; [ "$(brightness 400 250)" -ge 20 ]; }
poll 20 backdrop_drawn || fail "the bundled backdrop the text names is not drawn"
keep_shot "$SHOT" editor-text

# Cell (2, 6) of that grid, left of the tower: drawn at x = 12 + 64 = 76. Type 4, then the wheel
# turned down a notch picks the next one, 5.
press 4
point 80 130
xdotool click 5
click_until 1 80 130 lit_at 84 136
press ctrl+s
poll 20 saved_more_than 0 || fail "Ctrl+S did not save: $(cat "$EDITOR_LOG")"
[ -f "$WORK/tours.zor" ] || fail "no tours.zor beside the text"
cmp -s "$WORK/tours.txt~" "$SOURCE" || fail "the text as written is not kept as tours.txt~"
grep -qFx "..544444........66666" "$WORK/tours.txt" ||
  fail "the saved text does not hold the painted brick: $(cat "$WORK/tours.txt")"
"$TOOL" compile "$WORK/tours.txt" "$WORK/again.zor" || fail "the saved text does not compile"
cmp -s "$WORK/again.zor" "$WORK/tours.zor" || fail "the saved text and the saved level differ"
echo "a level text edited: the .zor and the text saved alike, the written text kept as .txt~"
