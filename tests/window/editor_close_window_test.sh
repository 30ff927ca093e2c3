#!/usr/bin/env bash
# The level editor's close button under a window manager (openbox, whose Alt+F4 presses it;
# skipped without openbox): with nothing changed the editor ends at once; with a brick placed it
# asks first, Escape goes back to the level, and N ends it without writing the level.
# Usage: editor_close_window_test.sh GAME_BINARY LEVEL_TOOL.
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
source "$HERE/../support/window/editor_session.sh"
need_tools openbox xprop import convert
[ -x "${2:-}" ] || { echo "FAIL: no level tool at ${2:-(none)}"; exit 1; }
session_begin "${1:-}"
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
poll 30 wm_ready || fail "openbox did not start"

# openbox frames a window only once its keys are bound: before that, Alt+F4 would reach the editor
# as a key it ignores.
# Openbox claims the screen before it is done starting up; until then the editor's window waits,
# unmapped, for openbox to take it, and a busy machine can make that long.
framed() { xprop -id "$EDITOR_WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '; }
map_state() { xwininfo -id "$EDITOR_WINDOW" 2>/dev/null | awk -F': ' '/Map State/ {print $2}'; }
# close_until CONDITION: presses the close button (Alt+F4) until the condition holds. Under load
# an Alt+F4 now and then comes to nothing, the editor's window focused and openbox's active one,
# and the next one closes; a close pressed twice is asked once, as a player pressing it again is.
close_until() {
  local tries
  for tries in 1 2 3 4; do
    to_editor
    xdotool key alt+F4
    poll 5 "$@" && return 0
    echo "Alt+F4 pressed again: nothing came of it within 5 s"
  done
  return 1
}

# ---- nothing changed: the close button ends the editor
editor_begin "$2" "$WORK/untouched.zor"
trap 'stop_editor; kill "$WM_PID" 2>/dev/null; session_cleanup' EXIT
poll 30 dark_at 16 8 || fail "a new level is not empty"
poll 120 framed || fail "openbox did not frame the editor's window ($(map_state))"
close_until editor_ended || fail "the close button did not end an editor without changes"
[ -e "$WORK/untouched.zor" ] && fail "closing an untouched new level wrote it"
echo "the close button ended an editor without changes"

# ---- a brick placed: the close button asks; Escape goes back, N ends without saving
editor_begin "$2" "$WORK/changed.zor"
trap 'stop_editor; kill "$WM_PID" 2>/dev/null; session_cleanup' EXIT
poll 30 dark_at 16 8 || fail "a new level is not empty"
poll 120 framed || fail "openbox did not frame the editor's window ($(map_state))"
click_until 1 10 10 lit_at 16 8
point 400 300
close_until box_shown || fail "the close button over unsaved changes did not ask"
editor_running || fail "the close button ended the editor over unsaved changes"
press Escape
poll 20 lit_at 16 8 || fail "Escape did not go back to the level"
close_until box_shown || fail "the close button did not ask the second time"
press n
poll 20 editor_ended || fail "N did not end the editor"
[ -e "$WORK/changed.zor" ] && fail "N wrote the level"
EDITOR_PID=""
echo "with a change the close button asked; Escape went back, N ended without saving"
