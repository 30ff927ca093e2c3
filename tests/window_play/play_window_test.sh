#!/usr/bin/env bash
# The real game in a virtual X display: after Space the ball rests on the paddle; a click of the
# left button serves it and it climbs from one screenshot to the next; moving the mouse to the
# right moves the paddle with it. Usage: play_window_test.sh GAME_BINARY. Screenshots are kept
# in $PAVOLTA_SHOTS when it names a folder.
set -u

[ -x "${1:-}" ] || { echo "FAIL: no game program at ${1:-(none)}"; exit 1; }
GAME=$(realpath "$1")
HERE=$(dirname "$(realpath "$0")")
FIND="python3 $HERE/find_objects.py"
SKIP=77

for tool in Xvfb xdotool xwininfo import convert python3; do
  command -v "$tool" >/dev/null || { echo "window test skipped: $tool is missing"; exit $SKIP; }
done

WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

keep_shot() {
  [ -n "${PAVOLTA_SHOTS:-}" ] && mkdir -p "$PAVOLTA_SHOTS" && cp "$1" "$PAVOLTA_SHOTS/$2.png"
  return 0
}

fail() {
  echo "FAIL: $*"
  [ -n "${SHOT:-}" ] && [ -f "$SHOT" ] && keep_shot "$SHOT" play-failed
  echo "--- what the game printed:"
  cat "$WORK/game.log" 2>/dev/null
  exit 1
}

# poll SECONDS COMMAND...: runs the command until it succeeds or the time is up.
poll() {
  local limit=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -ge "$limit" ] && return 1
    sleep 0.1
  done
}

# ---- a display of our own: Xvfb picks a free number itself
Xvfb -displayfd 5 -screen 0 1280x1024x24 -noreset -nolisten tcp 5>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
display_ready() { [ -s "$WORK/display" ] && kill -0 "$XVFB_PID" 2>/dev/null; }
poll 30 display_ready || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
DISPLAY=":$(head -1 "$WORK/display")"
export DISPLAY
poll 20 xwininfo -root >/dev/null 2>&1 || fail "cannot reach the display $DISPLAY"

export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_CACHE_HOME="$WORK/home/.cache"
export XDG_DATA_HOME="$WORK/home/.local/share" XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy

# ---- the game's folder: the program and one small level (a row of bricks at y = 64)
GAME_DIR="$WORK/game"
mkdir -p "$GAME_DIR"
cp "$GAME" "$GAME_DIR/pavolta"
# shellcheck source=SCRIPTDIR/../window/write_level.sh
source "$HERE/../window/write_level.sh"
write_level "$GAME_DIR/nivo1.zor"

(cd "$GAME_DIR" && exec ./pavolta) >"$WORK/game.log" 2>&1 &
GAME_PID=$!

window_named() { xwininfo -root -tree 2>/dev/null | grep -F "\"$1" | head -1 | awk '{print $1}'; }
found_window() { WINDOW=$(window_named "$1"); [ -n "$WINDOW" ]; }
game_running() { kill -0 "$GAME_PID" 2>/dev/null; }

poll 60 found_window "yeeeeeha !" || fail "the thanks box never showed"
box_closed() {
  found_window "yeeeeeha !" || return 0
  xdotool windowfocus "$WINDOW" 2>/dev/null
  xdotool key Return 2>/dev/null
  sleep 0.3
  ! found_window "yeeeeeha !"
}
poll 30 box_closed || fail "the thanks box did not close"
poll 30 found_window "Pavolta" || fail "no game window"
GAME_WINDOW=$WINDOW

geometry() {
  local info
  info=$(xwininfo -id "$GAME_WINDOW")
  WIN_X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  WIN_Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  WIN_W=$(awk '/Width:/ {print $2}' <<<"$info")
  WIN_H=$(awk '/Height:/ {print $2}' <<<"$info")
  # The buffer (800 x 592 for this level) fills the client area less 5 pixels right and bottom.
  SCALE="$(python3 -c "print(($WIN_W - 5) / 800, ($WIN_H - 5) / 592, sep=',')")"
  ORIGIN="$WIN_X,$WIN_Y"
}

shoot() {
  SHOT="$WORK/shot.png"
  game_running || fail "the game ended"
  geometry
  import -window root "$SHOT" 2>/dev/null
}

# The paddle's orange bar in its rows (y 550 .. 557), and the cyan ball between the bricks and the paddle.
find_paddle() { read -r PADDLE_RUN PADDLE_X < <($FIND paddle "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --y 546 --h 16); }
find_ball() { read -r BALL_FILL BALL_X BALL_Y < <($FIND ball "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --y 100 --h 460); }

hold_key() {
  xdotool windowfocus "$GAME_WINDOW" 2>/dev/null
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}

# ---- Space: level 1 begins with the ball resting on the paddle, about 24 pixels above it
title_left() {
  hold_key space
  sleep 0.3
  shoot
  find_paddle
  find_ball
  [ "$PADDLE_RUN" -ge 36 ] && [ "$BALL_FILL" -ge 70 ] && [ "$BALL_Y" -ge 500 ]
}
poll 60 title_left || fail "no resting ball on a paddle after Space (paddle ${PADDLE_RUN:-?} wide, ball ${BALL_FILL:-?}% at ${BALL_Y:-?})"
keep_shot "$SHOT" play-resting
RESTING_Y=$BALL_Y
echo "resting: paddle bar ${PADDLE_RUN} wide at x ${PADDLE_X}, ball at ${BALL_X},${BALL_Y}"

# ---- the click serves the ball: it climbs from one screenshot to the next
click() {
  xdotool windowfocus "$GAME_WINDOW" 2>/dev/null
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}
ball_climbed() {
  shoot
  find_ball
  [ "$BALL_FILL" -ge 70 ] && [ "$BALL_Y" -le $((RESTING_Y - 20)) ]
}
served() { click; poll 2 ball_climbed; }
poll 30 served || fail "the click did not serve the ball (ball ${BALL_FILL:-?}% at ${BALL_Y:-?})"
keep_shot "$SHOT" play-served
FIRST_Y=$BALL_Y
climbed_more() { shoot; find_ball; [ "$BALL_FILL" -ge 70 ] && [ "$BALL_Y" -le $((FIRST_Y - 6)) ]; }
poll 20 climbed_more || fail "the ball did not go on climbing (from $FIRST_Y, now ${BALL_Y:-?})"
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

hold_key Escape
poll 30 bash -c "! kill -0 $GAME_PID 2>/dev/null" || fail "Escape did not end the game"
wait "$GAME_PID"
STATUS=$?
GAME_PID=""
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "PASS"
