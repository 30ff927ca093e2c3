#!/usr/bin/env bash
# A game ended by a signal while its thanks box is open takes the box with it: after SIGTERM,
# SIGINT or SIGHUP no process of the game is left within 2 s, none of its windows is on the
# display, and a script reading the game's output sees its end.
# Usage: signals_window_test.sh GAME_BINARY
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
session_begin "${1:-}"

# The processes whose program is this game's copy: the game and anything forked from it.
game_processes() {
  local entry found=""
  for entry in /proc/[0-9]*; do
    [ "$(readlink "$entry/exe" 2>/dev/null)" = "$GAME_DIR/pavolta" ] && found="$found ${entry#/proc/}"
  done
  echo "$found"
}
game_windows() { xwininfo -root -tree 2>/dev/null | grep -E '"(yeeeeeha !|Pavolta)' || true; }
all_gone() { [ -z "$(game_processes)" ] && [ -z "$(game_windows)" ] && ! kill -0 "$READER_PID" 2>/dev/null; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

for signal in TERM INT HUP; do
  # The game's output goes through a pipe to a reader, as in a script that reads what it says.
  rm -f "$WORK/output"
  mkfifo "$WORK/output"
  cat "$WORK/output" >"$WORK/read.log" &
  READER_PID=$!
  (cd "$GAME_DIR" && exec ./pavolta) >"$WORK/output" 2>&1 &
  GAME_PID=$!
  poll 60 found_window "yeeeeeha !" || fail "SIG$signal: the thanks box never showed"
  [ -n "$(game_processes)" ] || fail "SIG$signal: no process of the game is seen"
  kill -s "$signal" "$GAME_PID"
  started=$(now_ms)
  until all_gone; do
    if [ $(($(now_ms) - started)) -ge 2000 ]; then
      ps -o pid,ppid,stat,args -p "$(game_processes | tr ' ' ',' | sed 's/^,//')" 2>/dev/null
      fail "SIG$signal during the thanks box: 2 s later processes [$(game_processes)] and windows [$(game_windows)] are left"
    fi
    sleep 0.02
  done
  echo "SIG$signal during the thanks box: the game, its box and its windows gone after $(($(now_ms) - started)) ms"
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
done
echo "PASS"
