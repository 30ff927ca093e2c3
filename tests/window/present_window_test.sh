#!/usr/bin/env bash
# The picture the player gets, under a virtual X display: over a backdrop whose every pixel tells
# where it is, the window of the picture's own size shows it pixel for pixel; the 3 key's
# 1024 x 768 window shows it stretched; and after the window is resized from outside, the
# picture fills the new size. Usage: present_window_test.sh GAME_BINARY. Screenshots are kept in
# $PAVOLTA_SHOTS when it names a folder.
set -u

HERE=$(dirname "$(realpath "$0")")
GRADIENT="python3 $HERE/gradient.py"
source "$HERE/../support/window/game_session.sh"
source "$HERE/backdrop_level.sh"
need_tools import convert python3
session_begin "${1:-}"
use_gradient_backdrop
launch_game
close_thanks_box

# The part of the window the picture fills: all of it, in a window.
shows_pattern() {
  local least=$1
  shoot
  SCORE=$($GRADIENT check "$SHOT" --at "$WIN_X,$WIN_Y,$WIN_W,$WIN_H")
  [ "$SCORE" -ge "$least" ]
}

started() { hold_key space; sleep 0.3; shows_pattern 90; }
poll 60 started || fail "the backdrop is not shown pixel for pixel at 800 x 592 (${SCORE:-?}% of the pixels)"
keep_shot "$SHOT" present-window
[ "${WIN_W}x${WIN_H}" = "800x592" ] || fail "the window is ${WIN_W}x${WIN_H}"
echo "window of the picture's size: ${SCORE}% of the pixels exactly the backdrop's"

sized() { hold_key "$1"; [ "$(window_size "$GAME_WINDOW")" = "$2" ]; }
poll 30 sized 3 1024x768 || fail "the 3 key did not make the window 1024x768"
poll 10 shows_pattern 85 || fail "stretched to 1024 x 768 the backdrop is wrong (${SCORE:-?}%)"
keep_shot "$SHOT" present-stretched
echo "stretched to ${WIN_W}x${WIN_H}: ${SCORE}% of the sampled pixels show the backdrop scaled"

# Resized by someone else than the game: the window surface changes under it.
xdotool windowsize "$GAME_WINDOW" 700 500
resized() { [ "$(window_size "$GAME_WINDOW")" = "700x500" ]; }
poll 30 resized || fail "the window did not take 700x500 (it is $(window_size "$GAME_WINDOW"))"
poll 10 shows_pattern 85 || fail "after a resize to 700 x 500 the backdrop is wrong (${SCORE:-?}%)"
keep_shot "$SHOT" present-resized
echo "resized to ${WIN_W}x${WIN_H}: ${SCORE}% of the sampled pixels show the backdrop scaled"

poll 30 sized 2 800x600 || fail "the 2 key did not make the window 800x600"
end_with_escape
echo "PASS"
