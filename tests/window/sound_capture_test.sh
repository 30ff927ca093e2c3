#!/usr/bin/env bash
# What a player hears of a whole game, through SDL's disk audio driver (what the mixer would send
# to the speakers, written to a file): a kept recording of the scripted player, a lost ball and
# everything its bounces, bricks and capsules play, replayed in the window. The capture holds no
# sample at full scale (sounds that start together mix below it), no jump of a quarter of full
# scale between two samples, and nothing above 13 kHz, where the sounds themselves (made at
# 22050 and 11025 Hz) have nothing: a voice cut dead mid-waveform, or clipped, splashes there.
# Usage: sound_capture_test.sh GAME_BINARY RECORDING LEVEL_FOLDER
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
need_tools sox python3
RECORDING=$(realpath "${2:-}")
LEVELS=$(realpath "${3:-}")
[ -f "$RECORDING" ] || { echo "FAIL: no recording at ${2:-(none)}"; exit 1; }
session_begin "${1:-}"
# The recording holds only the digests of its levels: it replays from the bundled ones.
cp "$LEVELS"/nivo*.zor "$LEVELS"/fond* "$GAME_DIR/" || fail "no bundled levels in $LEVELS"
cp "$RECORDING" "$WORK/game.pavrec"

CAPTURE=$WORK/capture.raw
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$CAPTURE" launch_game --replay "$WORK/game.pavrec"
poll 300 game_ended || fail "the replay did not end"
wait "$GAME_PID"
status=$?
[ "$status" -eq 0 ] || fail "the replay ended with status $status"

raw() { sox -t raw -r 44100 -e signed -b 16 -c 2 "$CAPTURE" "$@"; }
seconds=$(python3 -c "print(round($(stat -c %s "$CAPTURE") / 44100 / 4, 1))")
peak_db=$(raw -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}')
above_db=$(raw -n sinc 13000 stats 2>&1 | awk '/^Pk lev dB/ {print $4}')
read -r full_scale largest heard < <(python3 - "$CAPTURE" <<'EOF'
import array, sys
samples = array.array('h')
samples.frombytes(open(sys.argv[1], 'rb').read())
print(sum(1 for v in samples if v >= 32767 or v <= -32767),
      max((abs(samples[i + 2] - samples[i]) for i in range(len(samples) - 2)), default=0),
      sum(1 for v in samples if v))
EOF
)
echo "captured ${seconds} s: peak ${peak_db} dBFS, ${full_scale} samples at full scale, largest step $largest of 32767, above 13 kHz at most ${above_db} dBFS"
[ "$heard" -gt 0 ] || fail "the capture holds no sound, so its cleanness would prove nothing"
[ "$full_scale" -eq 0 ] || fail "$full_scale samples at full scale"
[ "$largest" -le 8192 ] || fail "a jump of $largest between two samples"
python3 -c "import sys; sys.exit(0 if float('$above_db') <= -36 else 1)" ||
  fail "clicks: the capture reaches ${above_db} dBFS above 13 kHz"
echo "PASS"
