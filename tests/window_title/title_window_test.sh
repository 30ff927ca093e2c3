#!/usr/bin/env bash
# The real game in a virtual X display: the title screen shows its first line in its pink and the
# bouncing gold ball; Space then starts level 1, whose bricks and paddle appear and whose title
# texts are gone. Usage: title_window_test.sh GAME_BINARY. Screenshots are kept in $PAVOLTA_SHOTS
# when it names a folder.
set -u

[ -x "${1:-}" ] || { echo "FAIL: no game program at ${1:-(none)}"; exit 1; }
GAME=$(realpath "$1")
HERE=$(dirname "$(realpath "$0")")
PIXELS="python3 $HERE/pixels.py"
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

fail() {
  echo "FAIL: $*"
  [ -n "${SHOT:-}" ] && [ -f "$SHOT" ] && keep_shot "$SHOT" failed
  exit 1
}

keep_shot() {
  [ -n "${PAVOLTA_SHOTS:-}" ] && mkdir -p "$PAVOLTA_SHOTS" && cp "$1" "$PAVOLTA_SHOTS/$2.png"
  return 0
}

# poll SECONDS COMMAND...: runs the command until it succeeds or the time is up.
poll() {
  local limit=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -ge "$limit" ] && return 1
    sleep 0.2
  done
}

# ---- a display of our own: Xvfb picks a free number itself, so parallel runs never share one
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

# ---- the game's folder: the program and one small level
GAME_DIR="$WORK/game"
mkdir -p "$GAME_DIR"
cp "$GAME" "$GAME_DIR/pavolta"
# 800 x 600 with 32 x 16 bricks: a row of twenty bricks of types 1 to 6 at y = 64, the rest empty.
# shellcheck source=SCRIPTDIR/../window/write_level.sh
source "$HERE/../window/write_level.sh"
write_level "$GAME_DIR/nivo1.zor"

(cd "$GAME_DIR" && exec ./pavolta) >"$WORK/game.log" 2>&1 &
GAME_PID=$!

window_named() { xwininfo -root -tree 2>/dev/null | grep -F "\"$1" | head -1 | awk '{print $1}'; }
found_window() { WINDOW=$(window_named "$1"); [ -n "$WINDOW" ]; }
game_running() { kill -0 "$GAME_PID" 2>/dev/null; }

# ---- the thanks box, closed with Return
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
  import -window root "$SHOT" 2>/dev/null
}

TITLE_PINK=234,21,154
title_line_count() { $PIXELS colour "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --x 15 --y 20 --w 100 --h 22 --colour $TITLE_PINK; }

title_shown() {
  geometry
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

hold_key() {
  xdotool windowfocus "$GAME_WINDOW" 2>/dev/null
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}

# ---- Space: level 1 begins
hold_key space
brick_row_lit() { $PIXELS lit "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --x 64 --y 64 --w 640 --h 16; }
# The paddle follows the pointer, so look for its bar anywhere along its rows.
paddle_run() { $PIXELS run "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --x 0 --y 545 --w 800 --h 22; }
playing() {
  geometry
  shoot
  [ "$(title_line_count)" -lt 5 ] && [ "$(brick_row_lit)" -ge 3000 ] && [ "$(paddle_run)" -ge 40 ]
}
poll 60 playing || fail "no level after Space (pink $(title_line_count), bricks $(brick_row_lit), paddle $(paddle_run))"
keep_shot "$SHOT" play
echo "play: title texts gone, $(brick_row_lit) brick pixels lit, paddle bar $(paddle_run) pixels wide"

# ---- Escape ends the game during play
hold_key Escape
poll 30 bash -c "! kill -0 $GAME_PID 2>/dev/null" || fail "Escape did not end the game"
wait "$GAME_PID"
STATUS=$?
GAME_PID=""
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "PASS"
