#!/usr/bin/env bash
# A frame out of a replay: pavolta-replay --png N writes frame N of a kept recording as the
# window shows it, pixel for pixel the window's own picture when the replay in the window is held
# on that frame (PAVOLTA_HOLD_FRAME), for a title frame, frames of play and the last frames.
# Usage: replay_png_window_test.sh PATH_TO_PAVOLTA PATH_TO_PAVOLTA_REPLAY RECORDING FRAME...
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
need_tools import convert compare
REPLAY_TOOL=$(realpath "${2:-}")
[ -x "$REPLAY_TOOL" ] || { echo "FAIL: no replay tool at ${2:-(none)}"; exit 1; }
RECORDING=$(realpath "$3")
# The kept recordings are of the first format: they read the bundled level 1 from the game's folder.
session_begin "${1:-}" "$(dirname "$(realpath "${1:-.}")")/nivo1.zor"
shift 3

held() { [ "$(awk '{print $3}' "/proc/$GAME_PID/stat" 2>/dev/null)" = T ]; }
held_or_ended() { held || game_ended; }
for frame in "$@"; do
  "$REPLAY_TOOL" "$RECORDING" --dir "$GAME_DIR" --png "$frame" "$WORK/tool-$frame.png" >/dev/null 2>"$WORK/tool.log" ||
    fail "pavolta-replay --png $frame failed: $(cat "$WORK/tool.log")"
  PAVOLTA_HOLD_FRAME=$frame launch_game --replay "$RECORDING"
  poll 120 held_or_ended && held || fail "the replay in the window never held its frame $frame"
  found_window "Pavolta" || fail "no replay window"
  GAME_WINDOW=$WINDOW
  shoot
  convert "$SHOT" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$WORK/window-$frame.png"
  differing=$(compare -metric AE "$WORK/tool-$frame.png" "$WORK/window-$frame.png" null: 2>&1)
  [ "$differing" = "0" ] || {
    keep_shot "$WORK/window-$frame.png" replay-png-window-$frame
    keep_shot "$WORK/tool-$frame.png" replay-png-tool-$frame
    fail "frame $frame: the PNG and the window differ in $differing pixels"
  }
  keep_shot "$WORK/tool-$frame.png" replay-png-$frame
  kill -KILL "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
done
echo "frames $* written by pavolta-replay --png are the window's held frames, pixel for pixel"
