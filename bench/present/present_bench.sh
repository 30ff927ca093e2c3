#!/usr/bin/env bash
# The real game's present and pace under a virtual X display (1280 x 1024, 24 bits): for 10 s on
# the title screen and 10 s in play it prints the CPU time the game used, the frame rate and the
# spread of the frame intervals, the peak memory, and the time from launch to the thanks box.
# Usage: present_bench.sh [PATH_TO_PAVOLTA]   (default: build/game/pavolta)
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
game_binary=$(realpath "${1:-$here/../../build/game/pavolta}")
POLL_STEP=0.005
source "$here/../../tests/support/window/game_session.sh"
seconds=10

# The first bundled level when the game has one beside it (its backdrop is found there too),
# else a plain level of a row of bricks.
level=$(dirname "$game_binary")/nivo1.zor
[ -f "$level" ] || level=""
session_begin "$game_binary" $level
export PAVOLTA_FRAME_LOG="$WORK/frames.log"
cpu_ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
now_us() { echo $(($(date +%s%N) / 1000)); }

launched=$(now_us)
launch_game
poll 30 found_window "yeeeeeha !" || fail "the thanks box never showed"
box_at=$(now_us)
echo "launch to thanks box: $(((box_at - launched) / 1000)) ms (polled every 5 ms)"
close_thanks_box

# measure NAME: CPU time and the flips logged over the next $seconds seconds.
measure() {
  sleep 1  # let the screen settle
  local ticks_before ticks_after start end
  ticks_before=$(cpu_ticks)
  start=$(now_us)
  sleep "$seconds"
  ticks_after=$(cpu_ticks)
  end=$(now_us)
  sleep 1.2  # the log is written out once a second
  awk -v name="$1" -v start="$start" -v end="$end" -v ticks=$((ticks_after - ticks_before)) \
    -v hz="$(getconf CLK_TCK)" -v seconds="$seconds" '
    $1 >= start && $1 <= end {
      if (n > 0) { d = ($1 - last) / 1000; sum += d; sq += d * d; if (d > worst) worst = d }
      last = $1; n++
    }
    END {
      mean = sum / (n - 1); sd = sqrt(sq / (n - 1) - mean * mean)
      wall = (end - start) / 1e6
      printf "%s: %.2f s CPU per %d s, %.2f frames/s, interval %.3f ms mean, %.3f ms std dev, %.3f ms longest\n",
        name, ticks / hz * seconds / wall, seconds, (n - 1) / wall, mean, sd, worst
    }' "$PAVOLTA_FRAME_LOG"
}

measure "title screen"
hold_key space
measure "in play, ball resting"
echo "peak memory: $(awk '/VmHWM/ {print $2 / 1024 " MB"}' "/proc/$GAME_PID/status")"
end_with_escape
