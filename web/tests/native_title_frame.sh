#!/usr/bin/env bash
# The desktop game's side of the title-frame check: replays a recording in its window under Xvfb,
# held at one frame of the title screen (the game stops itself once that frame is in the window,
# since the title's stars never stand still), and keeps that frame as the window shows it,
# 800 x 592 RGB bytes.
# Usage: native_title_frame.sh DESKTOP_BUILD RECORDING FRAME_NUMBER FRAME_OUT
set -u
build=$(realpath "$1")
recording=$(realpath "$2")
frame_number=$3
frame_out=$4
source "$(dirname "$(realpath "$0")")/../../tests/support/window/game_session.sh"
need_tools import convert
session_begin "$build/game/pavolta" "$build/game/nivo1.zor"

PAVOLTA_HOLD_FRAME=$frame_number launch_game --replay "$recording"
# The process's state in /proc: T once the game has stopped itself on the frame.
held() { [ "$(awk '{print $3}' "/proc/$GAME_PID/stat" 2>/dev/null)" = T ]; }
held_or_ended() { held || game_ended; }
poll 120 held_or_ended && held || fail "the replay never held its frame $frame_number"
found_window "Pavolta" || fail "no replay window"
GAME_WINDOW=$WINDOW
shoot
convert "$SHOT" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage rgb:"$WORK/frame.rgb" ||
  fail "the screenshot could not be cropped"
[ "$(stat -c %s "$WORK/frame.rgb")" -eq $((800 * 592 * 3)) ] || fail "the window is ${WIN_W} x ${WIN_H}, not 800 x 592"
cp "$WORK/frame.rgb" "$frame_out"
