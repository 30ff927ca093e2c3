#!/usr/bin/env bash
# The real game in a virtual X display: the title screen shows its first line in its pink and the
# bouncing gold ball; Space then starts level 1, whose bricks and paddle appear and whose title
# texts are gone. Usage: title_window_test.sh GAME_BINARY. Screenshots are kept in $PAVOLTA_SHOTS
# when it names a folder.
set -u

HERE=$(dirname "$(realpath "$0")")
PIXELS="python3 $HERE/pixels.py"
source "$HERE/../support/window/game_session.sh"
need_tools import convert python3
session_begin "${1:-}"
launch_game
close_thanks_box

TITLE_PINK=234,21,154
title_line_count() { $PIXELS colour "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --x 15 --y 20 --w 100 --h 22 --colour $TITLE_PINK; }

title_shown() {
  shoot
  [ "$(title_line_count)" -ge 25 ] || return 1
  read -r GOLD BALL_X BALL_Y < <($PIXELS gold-block "$SHOT" --origin "$ORIGIN" --scale "$SCALE")
  [ "$GOLD" -ge 70 ]
}
poll 60 title_shown || fail "title screen: first line or gold ball missing (pink $(title_line_count), gold ${GOLD:-?}%)"
keep_shot "$SHOT" title
FIRST_BALL="$BALL_X,$BALL_Y"
echo "title screen: ${WIN_W}x${WIN_H} window, first line lit, gold ball ${GOLD}% at $FIRST_BALL"

ball_moved() { title_shown && [ "$BALL_X,$BALL_Y" != "$FIRST_BALL" ]; }
poll 30 ball_moved || fail "the gold ball does not move"
echo "gold ball moved to $BALL_X,$BALL_Y"

# ---- Space: level 1 begins
hold_key space
brick_row_lit() { $PIXELS lit "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --x 64 --y 64 --w 640 --h 16; }
# The paddle follows the pointer, so look for its bar anywhere along its rows.
paddle_run() { $PIXELS run "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --x 0 --y 545 --w 800 --h 22; }
playing() {
  shoot
  [ "$(title_line_count)" -lt 5 ] && [ "$(brick_row_lit)" -ge 3000 ] && [ "$(paddle_run)" -ge 40 ]
}
poll 60 playing || fail "no level after Space (pink $(title_line_count), bricks $(brick_row_lit), paddle $(paddle_run))"
keep_shot "$SHOT" play
echo "play: title texts gone, $(brick_row_lit) brick pixels lit, paddle bar $(paddle_run) pixels wide"

# ---- Escape ends the game during play
end_with_escape
echo "PASS"
