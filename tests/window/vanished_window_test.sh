#!/usr/bin/env bash
# X errors in the real SDL window under Xvfb: a request about a window that is gone leaves the
# game running, any other error still ends it.
# Usage: vanished_window_test.sh PATH_TO_PAVOLTA PATH_TO_VANISHED_WINDOW_TESTS
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
need_tools Xvfb
TESTS=$(realpath "${2:-}")
[ -x "$TESTS" ] || { echo "FAIL: usage: $0 PAVOLTA VANISHED_WINDOW_TESTS"; exit 1; }
WORK=$(mktemp -d)
trap session_cleanup EXIT
start_display
private_home
export SDL_AUDIODRIVER=dummy

"$TESTS" || fail "X errors in the game's window"

echo "PASS"
