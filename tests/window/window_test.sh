#!/usr/bin/env bash
# The real game in a virtual X display: the thanks box is closed with Return, the window opens at
# the level's size, Space starts play, 2 makes the window 800 x 600, Escape ends the game with
# status 0, and the speed file has been created empty. Usage: window_test.sh PATH_TO_PAVOLTA
set -u

source "$(dirname "$(realpath "$0")")/../support/window/game_session.sh"
session_begin "${1:-}"
launch_game
close_thanks_box

size=$(window_size "$GAME_WINDOW")
[ "$size" = "800x592" ] || fail "the window's client area is $size, not 800x592"

# Space leaves the title screen; 2 then asks for 800 x 600. Both are pressed again until the
# window answers, since the first presses may come before the game reads the keyboard.
window_is_800x600() { [ "$(window_size "$GAME_WINDOW")" = "800x600" ]; }
start_and_resize() {
  hold_key space
  hold_key 2
  poll 2 window_is_800x600
}
poll 30 start_and_resize || fail "the window did not become 800x600 (it is $(window_size "$GAME_WINDOW"))"

end_with_escape
[ -f "$GAME_DIR/vitesse.txt" ] || fail "vitesse.txt was not created"
[ ! -s "$GAME_DIR/vitesse.txt" ] || fail "vitesse.txt is not empty"
echo "PASS"
