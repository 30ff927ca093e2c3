#!/usr/bin/env bash
# A chord of a modifier and a key tapped between two frames acts once: Alt+Enter pressed and let
# go quickly, even when Alt goes down just before one frame's keyboard reading and the rest comes
# before the next, switches fullscreen on, and the next such tap switches it off (under openbox).
# Usage: alt_enter_test.sh GAME_BINARY
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
need_tools openbox xprop import python3
session_begin "${1:-}"
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
trap 'kill "$WM_PID" 2>/dev/null; session_cleanup' EXIT
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
poll 30 wm_ready || fail "openbox did not start"
# The game's log of its flips shows when it has gone on playing after a tap.
export PAVOLTA_FRAME_LOG="$WORK/frames.log"
launch_game
close_thanks_box
# Fullscreen is a key of play: Space leaves the title, and play shows the paddle.
find_paddle() { read -r PADDLE_RUN PADDLE_X < <(python3 "$HERE/find_objects.py" paddle "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --y 546 --h 16); }
on_paddle() { hold_key space; sleep 0.3; shoot; find_paddle; [ "$PADDLE_RUN" -ge 36 ]; }
poll 60 on_paddle || fail "no paddle after Space"
WINDOWED=$(window_size "$GAME_WINDOW")
sized() { [ "$(window_size "$GAME_WINDOW")" = "$1" ]; }
# The log is written 60 flips at a time: two more writes mean the game has read its keyboard
# many times since, so the last tap is let go before the next; no hand taps twice in one frame.
flips() { wc -l <"$WORK/frames.log" 2>/dev/null || echo 0; }
flipped_past() { [ "$(flips)" -ge "$1" ]; }

# Alt down, a frame's reading or two later Enter down and up and Alt up, all at once: the chord
# lies between two readings, Alt alone in the first.
straddling_tap() { xdotool keydown alt sleep 0.03 keydown --delay 0 Return keyup --delay 0 Return keyup --delay 0 alt; }
# The plain quick tap of the keyboard shortcut.
quick_tap() { xdotool key alt+Return; }
for tap in straddling_tap quick_tap; do
  for round in 1 2 3 4; do
    if [ $((round % 2)) -eq 1 ]; then wanted=1280x1024; else wanted=$WINDOWED; fi
    xdotool windowfocus "$GAME_WINDOW" 2>/dev/null
    "$tap"
    poll 10 sized "$wanted" || fail "$tap $round: the window is $(window_size "$GAME_WINDOW"), not $wanted"
    poll 30 flipped_past $(($(flips) + 120)) || fail "$tap $round: the game stopped showing frames"
  done
  echo "$tap: four taps, fullscreen on and off twice"
done
end_with_escape
echo "PASS"
