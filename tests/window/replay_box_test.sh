#!/usr/bin/env bash
# In a replay the recorded game's boxes are drawn over the last frame the window showed: a level
# cleared by its one brick ends with the last-level box, which the replay draws over the frame
# with the paddle, not over the frame the level's end abandoned (no ball, no paddle).
# Usage: replay_box_test.sh GAME_BINARY. Screenshots are kept in $PAVOLTA_SHOTS.
set -u

HERE=$(dirname "$(realpath "$0")")
FIND="python3 $HERE/find_objects.py"
source "$HERE/../support/window/game_session.sh"
need_tools import convert python3
GAME_ARG="${1:-}"
session_begin "$GAME_ARG"
# One brick in the served ball's path: the level is cleared about a second after the serve, and
# there is no next level.
cat >"$WORK/one_brick.txt" <<'LEVEL'
field 800 600
bricks 32 16
backdrop
origin 0 400
grid
................1
end
LEVEL
"$(dirname "$(realpath "$GAME_ARG")")/pavolta-levels" compile "$WORK/one_brick.txt" "$GAME_DIR/nivo1.zor" >/dev/null ||
  fail "the one-brick level does not compile"

# ---- the game recorded: serve, the brick goes, the last-level box
launch_game --record game.pavrec
close_thanks_box
find_paddle() { read -r PADDLE_RUN PADDLE_X < <($FIND paddle "$1" --origin "$ORIGIN" --scale "$SCALE" --y 546 --h 16); }
on_paddle() { hold_key space; sleep 0.3; shoot; find_paddle "$SHOT"; [ "$PADDLE_RUN" -ge 36 ]; }
poll 60 on_paddle || fail "no paddle after Space"
click
close_box_named "ERREUR"
poll 30 game_ended || fail "the game did not end after the last level"
wait "$GAME_PID"
GAME_PID=""

# ---- replayed in the window: screenshots one after another until the replay ends
launch_game --replay game.pavrec
poll 60 found_window "Pavolta" || fail "no window for the replay"
GAME_WINDOW=$WINDOW
geometry
count=0
while game_running && [ "$count" -lt 400 ]; do
  import -window root "$WORK/replay-$count.png" 2>/dev/null && count=$((count + 1))
done
game_running && fail "the replay did not end"
# The box's face is the one dark blue (30, 30, 60) at the middle of the picture.
box_at_middle() {
  convert "$1" -crop "1x1+$((WIN_X + WIN_W / 2))+$((WIN_Y + WIN_H / 2))" +repage txt:- | grep -q "#1E1E3C"
}
boxes=0 over_paddle=0
for ((i = 0; i < count; i++)); do
  box_at_middle "$WORK/replay-$i.png" || continue
  boxes=$((boxes + 1))
  find_paddle "$WORK/replay-$i.png"
  if [ "$PADDLE_RUN" -ge 36 ]; then
    over_paddle=$((over_paddle + 1))
    keep_shot "$WORK/replay-$i.png" replay-box-over-last-frame
  fi
done
echo "replay: $count screenshots, $boxes with a box, $over_paddle of them with the paddle under the box"
[ "$boxes" -gt 0 ] || fail "no box was seen in the replay"
[ "$over_paddle" -gt 0 ] || fail "the last-level box was drawn over a frame without the paddle"
echo "PASS"
