#!/usr/bin/env bash
# The real game in a virtual X display: after Space the ball rests on the paddle; a click of the
# left button serves it and it climbs from one screenshot to the next; moving the mouse to the
# right moves the paddle with it, and so do the keys either side of S. Usage:
# play_window_test.sh GAME_BINARY. Screenshots are kept in $PAVOLTA_SHOTS when it names a folder.
set -u

HERE=$(dirname "$(realpath "$0")")
FIND="python3 $HERE/find_objects.py"
source "$HERE/../support/window/game_session.sh"
need_tools import convert compare python3
session_begin "${1:-}"
# The game's log of its flips, written 60 at a time, shows how far play has gone between looks.
export PAVOLTA_FRAME_LOG="$WORK/frames.log"
launch_game
close_thanks_box

# The paddle's orange bar in its rows (y 550 .. 557), and the cyan ball between the bricks and the paddle.
find_paddle() { read -r PADDLE_RUN PADDLE_X < <($FIND paddle "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --y 546 --h 16); }
find_ball() { read -r BALL_FILL BALL_X BALL_Y < <($FIND ball "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --y 100 --h 460); }

# ---- Space: level 1 begins with the ball resting on the paddle, about 24 pixels above it
leave_title || fail "Space did not leave the title screen"
title_left() {
  shoot
  find_paddle
  find_ball
  [ "$PADDLE_RUN" -ge 36 ] && [ "$BALL_FILL" -ge 70 ] && [ "$BALL_Y" -ge 500 ]
}
poll 60 title_left || fail "no resting ball on a paddle after Space (paddle ${PADDLE_RUN:-?} wide, ball ${BALL_FILL:-?}% at ${BALL_Y:-?})"
keep_shot "$SHOT" play-resting
RESTING_Y=$BALL_Y
echo "resting: paddle bar ${PADDLE_RUN} wide at x ${PADDLE_X}, ball at ${BALL_X},${BALL_Y}"

# ---- the click serves the ball: it climbs from one screenshot to the next. A screenshot can take
# longer than the ball's whole flight on a loaded machine, so P holds each picture looked at: the
# ball stays where it was while it is found, and Space lets play go on for a moment between them.
still_picture() {
  shoot
  cp "$SHOT" "$WORK/still-a.png"
  sleep 0.2
  shoot
  [ "$(compare -metric AE "$WORK/still-a.png" "$SHOT" null: 2>&1)" = "0" ]
}
# The keys are held while nothing moves anyway, long enough for a slow frame to see them.
freeze() {
  xdotool windowfocus "$GAME_WINDOW" 2>/dev/null
  xdotool keydown p
  poll 20 still_picture || fail "P did not hold the picture still"
  xdotool keyup p
}
resume() {
  xdotool windowfocus "$GAME_WINDOW" 2>/dev/null
  xdotool keydown space
  sleep 1
  xdotool keyup space
}
ball_climbed() {
  find_ball
  [ "$BALL_FILL" -ge 70 ] && [ "$BALL_Y" -le $((RESTING_Y - 20)) ]
}
served() {
  click
  freeze
  ball_climbed && return 0
  resume
  return 1
}
poll 30 served || fail "the click did not serve the ball (ball ${BALL_FILL:-?}% at ${BALL_Y:-?})"
keep_shot "$SHOT" play-served
FIRST_Y=$BALL_Y
resume
# Two more writes of the log: at least 61 frames of play (the ball climbs 2 pixels a frame and is
# some 300 pixels below the bricks, so it climbs for some 150 frames and is above where it was for
# twice that), however slowly the machine gives the keys to the game. The game is then stopped
# where it is, at once: a key to pause it could take seconds to be seen on a loaded machine, while
# the ball flies to the bricks and back.
flips() { wc -l <"$WORK/frames.log" 2>/dev/null || echo 0; }
flipped_past() { [ "$(flips)" -ge "$1" ]; }
poll 60 flipped_past $(($(flips) + 120)) || fail "play did not go on after Space"
kill -STOP "$GAME_PID"
shoot
kill -CONT "$GAME_PID"
find_ball
[ "$BALL_FILL" -ge 70 ] && [ "$BALL_Y" -le $((FIRST_Y - 6)) ] ||
  fail "the ball did not go on climbing (from $FIRST_Y, now ${BALL_FILL:-?}% at ${BALL_Y:-?})"
echo "served: the ball climbed from ${RESTING_Y} to ${FIRST_Y}, then to ${BALL_Y}"

# ---- the mouse moves the paddle: 150 pixels to the right, then back
shoot
find_paddle
START_X=$PADDLE_X
[ "$START_X" -lt 600 ] || fail "the paddle is already at x $START_X"
moved_right() {
  xdotool mousemove_relative -- 150 0
  sleep 0.2
  shoot
  find_paddle
  [ "$PADDLE_RUN" -ge 36 ] && [ "$PADDLE_X" -ge $((START_X + 100)) ]
}
poll 30 moved_right || fail "the paddle did not follow the mouse (from $START_X, now ${PADDLE_X:-?})"
keep_shot "$SHOT" play-moved
RIGHT_X=$PADDLE_X
moved_left() {
  xdotool mousemove_relative -- -100 0
  sleep 0.2
  shoot
  find_paddle
  [ "$PADDLE_RUN" -ge 36 ] && [ "$PADDLE_X" -le $((RIGHT_X - 60)) ]
}
poll 30 moved_left || fail "the paddle did not come back left (from $RIGHT_X, now ${PADDLE_X:-?})"
echo "paddle: followed the mouse from x $START_X to $RIGHT_X and back to $PADDLE_X"

# ---- the keys either side of S steer: D to the right, then A (Q on a French keyboard) back
# A key is held until the paddle has gone far enough: a loaded machine draws fewer frames a second.
hold_until() {
  local key=$1 status=0
  shift
  xdotool windowfocus "$GAME_WINDOW" 2>/dev/null
  xdotool keydown "$key"
  poll 20 "$@" || status=1
  xdotool keyup "$key"
  return "$status"
}
shoot
find_paddle
KEY_START_X=$PADDLE_X
[ "$KEY_START_X" -lt 600 ] || fail "the paddle is already at x $KEY_START_X"
steered_right() { shoot; find_paddle; [ "$PADDLE_RUN" -ge 36 ] && [ "$PADDLE_X" -ge $((KEY_START_X + 40)) ]; }
hold_until d steered_right || fail "D did not move the paddle right (from $KEY_START_X to ${PADDLE_X:-?})"
KEY_RIGHT_X=$PADDLE_X
steered_left() { shoot; find_paddle; [ "$PADDLE_RUN" -ge 36 ] && [ "$PADDLE_X" -le $((KEY_RIGHT_X - 40)) ]; }
hold_until a steered_left || fail "A did not move the paddle left (from $KEY_RIGHT_X to ${PADDLE_X:-?})"
echo "keys: D took the paddle from $KEY_START_X to $KEY_RIGHT_X, A back to $PADDLE_X"

end_with_escape
echo "PASS"
