#!/usr/bin/env bash
# While a message box is up the game window stays whole: the thanks box dragged across the game
# window (black before the first frame) leaves no copy of itself behind; and a pause entered
# before the first frame (Space on the game window while the box is open) leaves no picture of
# the box on the window once the box is closed.
# Usage: box_repaint_test.sh GAME_BINARY. Screenshots are kept in $PAVOLTA_SHOTS.
set -u

HERE=$(dirname "$(realpath "$0")")
GRADIENT="python3 $HERE/gradient.py"
source "$HERE/../support/window/game_session.sh"
need_tools import python3
session_begin "${1:-}"

place_of() { xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x "," y}'; }
at_place() { [ "$(place_of "$1")" = "$2,$3" ]; }
# Lit pixels of the game window's client area.
lit_in_window() {
  shoot
  LIT=$($GRADIENT black "$SHOT" --at "$WIN_X,$WIN_Y,$WIN_W,$WIN_H")
}
window_black() { lit_in_window; [ "$LIT" -eq 0 ]; }

launch_game
poll 60 found_window "yeeeeeha !" || fail "the thanks box never showed"
BOX=$WINDOW
poll 30 found_window "Pavolta" || fail "no game window"
GAME_WINDOW=$WINDOW
geometry

# ---- the box dragged across the window in steps, then put beside it
for step in 0 1 2 3 4 5 6 7; do
  x=$((WIN_X + step * 80)) y=$((WIN_Y + step * 50))
  xdotool windowmove "$BOX" "$x" "$y"
  poll 10 at_place "$BOX" "$x" "$y" || fail "the box did not move to $x,$y"
done
beside=$((WIN_X + WIN_W + 10))
xdotool windowmove "$BOX" "$beside" 0
poll 10 at_place "$BOX" "$beside" 0 || fail "the box did not move beside the window"
poll 20 window_black || fail "the box dragged over the window left $LIT lit pixels in it"
keep_shot "$SHOT" box-dragged
echo "the box dragged across the black window and away: no copy of it is left"

# ---- Space on the game window while the box is up: once it is closed, nothing of it is left
xdotool windowmove "$BOX" $((WIN_X + 250)) $((WIN_Y + 200))
poll 10 at_place "$BOX" $((WIN_X + 250)) $((WIN_Y + 200)) || fail "the box did not come back over the window"
xdotool windowfocus "$GAME_WINDOW" 2>/dev/null
xdotool keydown space
sleep 0.1
xdotool keyup space
close_box_named "yeeeeeha !"
# The game has not shown a frame yet and the window has lost the keyboard: it pauses on black.
poll 20 window_black || fail "after the box, the paused window keeps $LIT lit pixels of it"
keep_shot "$SHOT" box-closed
echo "the box closed over a pause before the first frame: the window is black, nothing of the box is left"
# Space in the game window ends the pause, and play has begun.
playing() { hold_key space; lit_in_window; [ "$LIT" -gt 1000 ]; }
poll 30 playing || fail "Space did not end the pause ($LIT lit pixels)"
end_with_escape
echo "PASS"
