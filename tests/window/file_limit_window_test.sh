#!/usr/bin/env bash
# A recording that reaches the file-size limit of the shell (ulimit -f) is handled as on a full
# disk: said once on standard error, and the game plays on and ends normally with Escape.
# Usage: file_limit_window_test.sh GAME_BINARY
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
session_begin "${1:-}"

# A limit of 1024 bytes: a few seconds of play.
(cd "$GAME_DIR" && ulimit -f 1 && exec ./pavolta --record game.pavrec) >"$WORK/game.log" 2>&1 &
GAME_PID=$!
close_thanks_box
hold_key space
click
MESSAGE="pavolta: la partie ne peut plus etre enregistree"
said() { grep -q "^$MESSAGE" "$WORK/game.log"; }
limit_reached() {
  game_running || return 0
  xdotool mousemove_relative -- 40 0 mousemove_relative -- -40 0 2>/dev/null
  [ "$(stat -c %s "$GAME_DIR/game.pavrec" 2>/dev/null || echo 0)" -ge 1000 ] && said
}
poll 120 limit_reached || fail "the recording never reached its limit ($(stat -c %s "$GAME_DIR/game.pavrec") bytes)"
game_running || {
  wait "$GAME_PID"
  status=$?
  GAME_PID=""
  fail "the game died at the limit (status $status, $(stat -c %s "$GAME_DIR/game.pavrec") bytes recorded)"
}
# Still playing, the message said once.
hold_key space
game_running || fail "the game ended after the limit"
[ "$(grep -c "^$MESSAGE" "$WORK/game.log")" -eq 1 ] || fail "the full-disk message is not said exactly once"
echo "at the limit, $(stat -c %s "$GAME_DIR/game.pavrec") bytes: $(cat "$WORK/game.log")"
end_with_escape
echo "PASS"
