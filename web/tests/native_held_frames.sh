#!/usr/bin/env bash
# The desktop game's side of the held-frames check: replays a recording in its window under Xvfb,
# held at each of the frames named (the game stops itself once a named frame is in the window),
# and keeps each as the window shows it, 800 x 592 RGB bytes in OUT_FOLDER/frame-N.rgb.
# Usage: native_held_frames.sh DESKTOP_BUILD RECORDING N[,N...] OUT_FOLDER
set -u
build=$(realpath "$1")
recording=$(realpath "$2")
frames=$3
out=$(realpath "$4")
source "$(dirname "$(realpath "$0")")/../../tests/support/window/game_session.sh"
need_tools import convert
session_begin "$build/game/pavolta" "$build/game/nivo1.zor"

PAVOLTA_HOLD_FRAME=$frames launch_game --replay "$recording"
# The process's state in /proc: T once the game has stopped itself on a frame.
held() { [ "$(awk '{print $3}' "/proc/$GAME_PID/stat" 2>/dev/null)" = T ]; }
held_or_ended() { held || game_ended; }
for frame in ${frames//,/ }; do
  poll 240 held_or_ended && held || fail "the replay never held its frame $frame"
  found_window "Pavolta" || fail "no replay window"
  GAME_WINDOW=$WINDOW
  shoot
  convert "$SHOT" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage rgb:"$WORK/frame.rgb" ||
    fail "the screenshot could not be cropped"
  [ "$(stat -c %s "$WORK/frame.rgb")" -eq $((800 * 592 * 3)) ] || fail "the window is ${WIN_W} x ${WIN_H}, not 800 x 592"
  cp "$WORK/frame.rgb" "$out/frame-$frame.rgb"
  # On to the next frame named (the process is running again once kill returns).
  kill -CONT "$GAME_PID"
done
