#!/usr/bin/env bash
# A gamepad in the real SDL devices under Xvfb: SDL's virtual joystick, plugged in and out, and
# key events go through the game's keyboard snapshot and mouse reading as a table of cases.
# Usage: pad_window_test.sh PATH_TO_PAVOLTA PATH_TO_SDL_PAD_TESTS
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
need_tools Xvfb xwininfo
PAD_TESTS=$(realpath "${2:-}")
[ -x "$PAD_TESTS" ] || { echo "FAIL: usage: $0 PAVOLTA SDL_PAD_TESTS"; exit 1; }
WORK=$(mktemp -d)
trap session_cleanup EXIT
start_display
private_home
export SDL_AUDIODRIVER=dummy

"$PAD_TESTS" || fail "the pad's table of cases"

echo "PASS"
