#!/usr/bin/env bash
# Two runs of the real game in a virtual X display: the chance that places and colours the stars
# is seeded from the system's clock, so the two title screens show different stars. Usage:
# runs_differ_test.sh GAME_BINARY. Screenshots are kept in $PAVOLTA_SHOTS when it names a folder.
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
need_tools import convert python3
session_begin "${1:-}"

MIN_STARS=60  # of 150: some hide behind the texts or lie below the screen

# star_colours RUN: starts the game, waits for its title screen's stars, keeps their colours in $WORK/RUN.
star_colours() {
  RUN=$1
  launch_game
  close_thanks_box
  enough_stars() {
    shoot
    python3 "$HERE/star_colours.py" "$SHOT" --origin "$ORIGIN" --size "$WIN_W,$WIN_H" >"$WORK/$RUN"
    [ "$(wc -l <"$WORK/$RUN")" -ge "$MIN_STARS" ]
  }
  poll 60 enough_stars || fail "run $1: only $(wc -l <"$WORK/$1") stars on the title screen"
  keep_shot "$SHOT" "title-$1"
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
}

star_colours first
star_colours second
FIRST=$(wc -l <"$WORK/first")
SECOND=$(wc -l <"$WORK/second")
SHARED=$(comm -12 "$WORK/first" "$WORK/second" | wc -l)
echo "stars: $FIRST in the first run, $SECOND in the second, $SHARED colours in both"
# The same seed gives the same 150 colours, so nearly all would be shared; two seeds share next to none.
[ "$SHARED" -le 10 ] || fail "the two runs show the same stars ($SHARED shared colours)"
echo "PASS"
