#!/usr/bin/env bash
# The desktop game's side of the paused-frame check: records a game in its window under Xvfb
# (level 1, the ball launched, then a pause of a few seconds), replays that recording in the
# window held at the paused frame and keeps it as the window shows it, 800 x 592 RGB bytes.
# Usage: native_paused_frame.sh DESKTOP_BUILD RECORDING_OUT FRAME_OUT
set -u
build=$(realpath "$1")
recording_out=$2
frame_out=$3
POLL_STEP=0.05
source "$(dirname "$(realpath "$0")")/../../tests/support/window/game_session.sh"
need_tools import convert
session_begin "$build/game/pavolta" "$build/game/nivo1.zor"

PAVOLTA_FRAME_LOG="$WORK/flips.log" launch_game --record "$WORK/paused.pavrec"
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

# The paused frame: the one shown during the long wait between two flips (the game shows no new
# frame while paused), counted as the replay counts frames, from 1, every frame shown.
paused=$(python3 -c '
import sys
times = [int(line) for line in open(sys.argv[1])]
gaps = [times[i + 1] - times[i] for i in range(len(times) - 1)]
longest = max(range(len(gaps)), key=gaps.__getitem__)
print(len(times), longest + 1 if gaps[longest] > 2000000 else 0)' "$WORK/flips.log") || fail "no flips were logged"
read -r flips paused <<<"$paused"
[ "$paused" -gt 0 ] || fail "the recorded game shows no pause"
ended=$("$build/game/pavolta-replay" "$WORK/paused.pavrec" --dir "$build/game" | sed -n 's/^end: .* after \([0-9]*\) frames.*/\1/p')
[ "$ended" = "$flips" ] || fail "the game showed $flips frames, its replay $ended"

# The replay, held at that frame: the game stops itself once it is in its window, however slowly
# the machine replays.
PAVOLTA_HOLD_FRAME=$paused launch_game --replay "$WORK/paused.pavrec"
# The process's state in /proc: T once the game has stopped itself on the frame.
held() { [ "$(awk '{print $3}' "/proc/$GAME_PID/stat" 2>/dev/null)" = T ]; }
held_or_ended() { held || game_ended; }
poll 240 held_or_ended && held || fail "the replay never held its frame $paused"
found_window "Pavolta" || fail "no replay window"
GAME_WINDOW=$WINDOW
shoot
convert "$SHOT" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage rgb:"$WORK/a.rgb" ||
  fail "the screenshot could not be cropped"
[ "$(stat -c %s "$WORK/a.rgb")" -eq $((800 * 592 * 3)) ] || fail "the window is ${WIN_W} x ${WIN_H}, not 800 x 592"
# The level's rows lit: not the title screen, nor a box.
python3 - "$WORK/a.rgb" <<'PY' || fail "frame $paused of the replay does not show the level"
import sys
data = open(sys.argv[1], "rb").read()
lit = sum(1 for y in range(148, 172) for x in range(210, 580)
          if sum(data[(y * 800 + x) * 3:(y * 800 + x) * 3 + 3]) > 150)
sys.exit(0 if lit > 0.8 * 24 * 370 else 1)
PY
cp "$WORK/a.rgb" "$frame_out"
kill -CONT "$GAME_PID"
