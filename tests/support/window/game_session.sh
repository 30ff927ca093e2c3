# The real game in a virtual X display of its own, shared by the window tests and the present
# benchmark: a private display, home and game folder, the game started there with its thanks box
# closed, and the ways of driving it and looking at it. Source it, then call session_begin.
#
# After session_begin GAME_BINARY [LEVEL_FILE]: WORK (scratch folder, removed at exit), GAME_DIR
# (the game's folder), GAME_PID, and the helpers below. Without LEVEL_FILE the game gets a
# plain 800 x 600 level with a row of bricks at y = 64.

SESSION_HERE=$(dirname "$(realpath "${BASH_SOURCE[0]}")")

SKIP_STATUS=77
WORK=""
XVFB_PID=""
GAME_PID=""
SHOT=""
POLL_STEP=${POLL_STEP:-0.05}

# need_tools TOOL...: skips the test (status 77) when one is not installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit "$SKIP_STATUS"; }
  done
}

session_cleanup() {
  # a game a test stopped for a screenshot is let go on first, so that it can end
  [ -n "$GAME_PID" ] && kill -CONT "$GAME_PID" 2>/dev/null && kill "$GAME_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  [ -n "$WORK" ] && rm -rf "$WORK"
  return 0
}

# keep_shot FILE NAME: keeps a screenshot in $PAVOLTA_SHOTS when that names a folder.
keep_shot() {
  [ -n "${PAVOLTA_SHOTS:-}" ] && mkdir -p "$PAVOLTA_SHOTS" && cp "$1" "$PAVOLTA_SHOTS/$2.png"
  return 0
}

fail() {
  echo "FAIL: $*"
  [ -n "$SHOT" ] && [ -f "$SHOT" ] && keep_shot "$SHOT" failed
  echo "--- what the game printed:"
  cat "$WORK/game.log" 2>/dev/null
  echo "--- windows:"
  xwininfo -root -tree 2>/dev/null | grep '"'
  exit 1
}

# poll SECONDS COMMAND...: runs the command every POLL_STEP seconds until it succeeds; fails after SECONDS.
poll() {
  local limit=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -ge "$limit" ] && return 1
    sleep "$POLL_STEP"
  done
}

# Xvfb picks a free display number itself, so runs side by side never share one.
start_display() {
  Xvfb -displayfd 5 -screen 0 "${PAVOLTA_XVFB_SCREEN:-1280x1024}x24" -noreset -nolisten tcp 5>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  display_ready() { [ -s "$WORK/display" ] && kill -0 "$XVFB_PID" 2>/dev/null; }
  poll 30 display_ready || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  DISPLAY=":$(head -1 "$WORK/display")"
  export DISPLAY
  poll 20 xwininfo -root >/dev/null 2>&1 || fail "cannot reach the display $DISPLAY"
}

# Everything the game or its libraries might write goes into the scratch folder.
private_home() {
  export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_CACHE_HOME="$WORK/home/.cache"
  export XDG_DATA_HOME="$WORK/home/.local/share" XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  export SDL_AUDIODRIVER=dummy
}

# session_begin GAME_BINARY [LEVEL_FILE]: display, home and the game's folder, ready to launch.
session_begin() {
  [ -x "${1:-}" ] || { echo "FAIL: no game program at ${1:-(none)}"; exit 1; }
  need_tools Xvfb xdotool xwininfo
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-window-XXXXXX")
  trap session_cleanup EXIT
  start_display
  private_home
  GAME_DIR="$WORK/game"
  mkdir -p "$GAME_DIR"
  cp "$(realpath "$1")" "$GAME_DIR/pavolta"
  if [ -n "${2:-}" ]; then
    cp "$2" "$GAME_DIR/nivo1.zor"
    # the level's backdrop, when it has one beside it
    local backdrop
    for backdrop in "$(dirname "$2")"/fond1.*; do [ -f "$backdrop" ] && cp "$backdrop" "$GAME_DIR/"; done
  else
    # the plain level, compiled by the level tool that is built beside the game
    local tool
    tool="$(dirname "$(realpath "$1")")/pavolta-levels"
    [ -x "$tool" ] || fail "no level tool at $tool"
    "$tool" compile "$SESSION_HERE/plain_level.txt" "$GAME_DIR/nivo1.zor" || fail "the plain level does not compile"
  fi
}

# launch_game [ARGUMENT...]: the game in its folder, with these command-line arguments.
launch_game() {
  (cd "$GAME_DIR" && exec ./pavolta "$@") >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
}

window_named() { xwininfo -root -tree 2>/dev/null | grep -F "\"$1" | head -1 | awk '{print $1}'; }
found_window() { WINDOW=$(window_named "$1"); [ -n "$WINDOW" ]; }
game_running() { kill -0 "$GAME_PID" 2>/dev/null; }
game_ended() { ! game_running; }
window_size() { xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }

# close_box_named TITLE: a box closes on Return once focused; pressed again if the first came too early.
close_box_named() {
  BOX_NAME=$1
  poll 60 found_window "$BOX_NAME" || fail "no \"$BOX_NAME\" box"
  box_closed() {
    found_window "$BOX_NAME" || return 0
    xdotool windowfocus "$WINDOW" 2>/dev/null
    xdotool key Return 2>/dev/null
    sleep 0.3
    ! found_window "$BOX_NAME"
  }
  poll 30 box_closed || fail "the \"$BOX_NAME\" box did not close"
}

close_thanks_box() {
  close_box_named "yeeeeeha !"
  poll 30 found_window "Pavolta" || fail "no game window"
  GAME_WINDOW=$WINDOW
}

# Where the game window is and how its 800 x 592 picture is scaled into it (it fills the client area).
geometry() {
  local info
  info=$(xwininfo -id "$GAME_WINDOW")
  WIN_X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  WIN_Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  WIN_W=$(awk '/Width:/ {print $2}' <<<"$info")
  WIN_H=$(awk '/Height:/ {print $2}' <<<"$info")
  SCALE="$(python3 -c "print($WIN_W / 800, $WIN_H / 592, sep=',')")"
  ORIGIN="$WIN_X,$WIN_Y"
}

# A screenshot of the whole display into $SHOT, with the window's geometry.
shoot() {
  SHOT="$WORK/shot.png"
  game_running || fail "the game ended"
  geometry
  import -window root "$SHOT" 2>/dev/null
}

# The game reads its keys and the button once a frame: hold them about 100 ms.
hold_key() {
  xdotool windowfocus "$GAME_WINDOW" 2>/dev/null
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}

# Space leaves the title screen; once play has begun it would serve the ball, so it is pressed
# again only while the title's pink first line is still lit seconds later (a loaded machine may
# take that long). For levels with nothing pink at the top left, as the plain one.
title_lit() {
  shoot
  [ "$(python3 "$SESSION_HERE/../../window/pixels.py" colour "$SHOT" --origin "$ORIGIN" --scale "$SCALE" \
    --x 15 --y 20 --w 100 --h 22 --colour 234,21,154)" -ge 25 ]
}
title_gone() { ! title_lit; }
leave_title() {
  local attempt
  for attempt in 1 2 3 4 5 6; do
    hold_key space
    poll 10 title_gone && return 0
  done
  return 1
}

click() {
  xdotool windowfocus "$GAME_WINDOW" 2>/dev/null
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

# Escape during play ends the game with status 0.
end_with_escape() {
  hold_key Escape
  poll 30 game_ended || fail "Escape did not end the game"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
}
