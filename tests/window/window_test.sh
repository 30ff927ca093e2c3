#!/usr/bin/env bash
# The real game in a virtual X display: the thanks box is closed with Return, the window opens at
# the level's size, Space starts play, 2 makes the window 800 x 600, Escape ends the game with
# status 0, and the speed file has been created empty. Usage: window_test.sh PATH_TO_PAVOLTA
set -euo pipefail

game_binary=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/write_level.sh"
source "$here/virtual_display.sh"

for tool in Xvfb xdotool xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-window-XXXXXX")
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- what the game printed:"
  cat "$work/game.log" 2>/dev/null || true
  echo "--- windows:"
  xwininfo -root -tree 2>/dev/null | grep '"' || true
  exit 1
}

# poll SECONDS COMMAND...: runs the command every 50 ms until it succeeds; fails after SECONDS.
poll() {
  local limit=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -ge "$limit" ] && return 1
    sleep 0.05
  done
}

start_virtual_display "$work" || fail "no virtual display could be started"

# Everything the game or its libraries might write goes into the test folder.
mkdir -p "$work/home" "$work/run" "$work/game"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
export XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share"
export SDL_AUDIODRIVER=dummy
write_level "$work/game/nivo1.zor"

cd "$work/game"
"$game_binary" >"$work/game.log" 2>&1 &
game_pid=$!

window_named() { xwininfo -root -tree 2>/dev/null | grep -F "\"$1\"" | awk '{print $1}' | head -n1; }
window_size() { xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }
box_shown() { [ -n "$(window_named 'yeeeeeha !')" ]; }
box_gone() { ! box_shown; }
game_window_shown() { [ -n "$(window_named "$game_title")" ]; }
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
game_title="Pavolta - un casse-briques de l'équipe Pavolta"

hold_key() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}

# The thanks box: focus it and press Return, again if the first press came before it was ready.
poll 30 box_shown || fail "the thanks box did not appear"
close_box() {
  local box
  box=$(window_named 'yeeeeeha !')
  [ -z "$box" ] && return 0
  xdotool windowfocus "$box" 2>/dev/null && xdotool key Return
  poll 1 box_gone
}
poll 30 close_box || fail "the thanks box did not close"

poll 30 game_window_shown || fail "the game window did not appear"
window=$(window_named "$game_title")
size=$(window_size "$window")
[ "$size" = "800x592" ] || fail "the window's client area is $size, not 800x592"

# Space leaves the title screen; 2 then asks for 800 x 600. Both are pressed again until the
# window answers, since the first presses may come before the game reads the keyboard.
window_is_800x600() { [ "$(window_size "$window")" = "800x600" ]; }
start_and_resize() {
  xdotool windowfocus "$window"
  hold_key space
  hold_key 2
  poll 2 window_is_800x600
}
poll 30 start_and_resize || fail "the window did not become 800x600 (it is $(window_size "$window"))"

hold_key Escape
poll 30 game_ended || fail "the game did not end after Escape"
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"
[ -f "$work/game/vitesse.txt" ] || fail "vitesse.txt was not created"
[ ! -s "$work/game/vitesse.txt" ] || fail "vitesse.txt is not empty"
echo "PASS"
