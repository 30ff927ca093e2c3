#!/usr/bin/env bash
# The desktop game's side of the paused-frame check: records a game in its window under Xvfb
# (level 1, the ball launched, then a pause of a few seconds), replays that recording in the
# window and keeps the paused frame as the window shows it, 800 x 592 RGB bytes.
# Usage: native_paused_frame.sh DESKTOP_BUILD RECORDING_OUT FRAME_OUT
set -u
build=$(realpath "$1")
recording_out=$2
frame_out=$3
POLL_STEP=0.05
source "$(dirname "$(realpath "$0")")/../../tests/support/window/game_session.sh"
need_tools import convert
session_begin "$build/game/pavolta" "$build/game/nivo1.zor"

launch_game --record "$WORK/paused.pavrec"
close_thanks_box
hold_key space
sleep 1
click
sleep 1.5
hold_key p
sleep 6
hold_key space
sleep 0.5
end_with_escape
cp "$WORK/paused.pavrec" "$recording_out"

# The replay: its thanks box goes by itself; the frame that stays the same is the paused one.
launch_game --replay "$WORK/paused.pavrec"
poll 60 found_window "Pavolta" || fail "no replay window"
GAME_WINDOW=$WINDOW
client() {
  shoot
  convert "$SHOT" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage rgb:"$1" 2>/dev/null
}
# The level's rows lit (not the title screen, nor a box) and two shots alike.
paused_frame_shown() {
  client "$WORK/a.rgb" || return 1
  [ "$(stat -c %s "$WORK/a.rgb")" -eq $((800 * 592 * 3)) ] || return 1
  sleep 0.3
  client "$WORK/b.rgb" || return 1
  cmp -s "$WORK/a.rgb" "$WORK/b.rgb" || return 1
  python3 - "$WORK/a.rgb" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
lit = sum(1 for y in range(148, 172) for x in range(210, 580)
          if sum(data[(y * 800 + x) * 3:(y * 800 + x) * 3 + 3]) > 150)
sys.exit(0 if lit > 0.8 * 24 * 370 else 1)
PY
}
poll 60 paused_frame_shown || fail "the replay never showed the paused frame"
cp "$WORK/a.rgb" "$frame_out"
