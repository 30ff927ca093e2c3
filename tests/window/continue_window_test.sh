#!/usr/bin/env bash
# Continuing from the title screen in a real window: with "2" in reprise.txt and a level 2 beside
# the game, the title shows the offer in the row under the Space line, and C starts level 2 (its
# backdrop is the pattern); without the record that row stays empty. Usage:
# continue_window_test.sh GAME_BINARY. Screenshots are kept in $PAVOLTA_SHOTS.
set -u

HERE=$(dirname "$(realpath "$0")")
PIXELS="python3 $HERE/pixels.py"
GRADIENT="python3 $HERE/gradient.py"
source "$HERE/../support/window/game_session.sh"
source "$HERE/backdrop_level.sh"
need_tools import convert python3
session_begin "${1:-}"
cp "$GAME_DIR/nivo1.zor" "$GAME_DIR/nivo2.zor"
use_gradient_backdrop "$GAME_DIR/nivo2.zor"
printf '2\n' >"$GAME_DIR/reprise.txt"

TITLE_PINK=234,21,154
# The Space line's row (y 115) and the row under it (y 130), in the title's pink.
pink_in_row() { $PIXELS colour "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --x 15 --y "$1" --w 400 --h 14 --colour $TITLE_PINK; }

launch_game
close_thanks_box
offer_shown() { shoot; SPACE_ROW=$(pink_in_row 115); OFFER_ROW=$(pink_in_row 130); [ "$SPACE_ROW" -ge 30 ] && [ "$OFFER_ROW" -ge 30 ]; }
poll 60 offer_shown || fail "no offer to continue under the Space line (pink ${SPACE_ROW:-?} and ${OFFER_ROW:-?})"
keep_shot "$SHOT" title-continue
echo "title: the offer to continue lit $OFFER_ROW pink pixels under the Space line ($SPACE_ROW)"

level_two() { hold_key c; sleep 0.3; shoot; [ "$($GRADIENT check "$SHOT" --at "$WIN_X,$WIN_Y,$WIN_W,$WIN_H")" -ge 90 ]; }
poll 60 level_two || fail "C did not start level 2"
keep_shot "$SHOT" continue-level-two
echo "C: level 2 is played"
end_with_escape
[ "$(cat "$GAME_DIR/reprise.txt")" = "2" ] || fail "the record changed: $(cat "$GAME_DIR/reprise.txt")"

rm "$GAME_DIR/reprise.txt"
launch_game
close_thanks_box
title_up() { shoot; SPACE_ROW=$(pink_in_row 115); [ "$SPACE_ROW" -ge 30 ]; }
poll 60 title_up || fail "no title screen"
# A star of the title's pink may pass through the row (each run has its own stars): a pixel or
# two, where the offer's text lights some three hundred.
empty_row=$(pink_in_row 130)
[ "$empty_row" -lt 30 ] || fail "without a record the row under the Space line is lit ($empty_row pink pixels)"
echo "without a record the row under the Space line is empty"
hold_key space
sleep 0.3
end_with_escape
echo "PASS"
