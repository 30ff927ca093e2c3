#!/usr/bin/env bash
# The real game's present and pace under a virtual X display (1280 x 1024, 24 bits): for 10 s on
# the title screen and 10 s in play it prints the CPU time the game used, the frame rate and the
# spread of the frame intervals, the peak memory, and the time from launch to the thanks box.
# Usage: present_bench.sh [PATH_TO_PAVOLTA]   (default: build/game/pavolta)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
game_binary=$(realpath "${1:-$here/../../build/game/pavolta}")
source "$here/../../tests/window/write_level.sh"
source "$here/../../tests/window/virtual_display.sh"
seconds=10

work=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-bench-XXXXXX")
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

poll() {
  local limit=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -ge "$limit" ] && return 1
    sleep 0.005
  done
}

start_virtual_display "$work"
mkdir -p "$work/home" "$work/run" "$work/game"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
export PAVOLTA_FRAME_LOG="$work/frames.log"
# The first bundled level when the game has one beside it (its backdrop is found there too),
# else a plain level of a row of bricks.
if [ -f "$(dirname "$game_binary")/nivo1.zor" ]; then
  cp "$(dirname "$game_binary")/nivo1.zor" "$work/game/"
else
  write_level "$work/game/nivo1.zor"
fi

window_named() { xwininfo -root -tree 2>/dev/null | grep -F "\"$1\"" | awk '{print $1}' | head -n1; }
box_shown() { [ -n "$(window_named 'yeeeeeha !')" ]; }
box_gone() { ! box_shown; }
game_title="Pavolta - un casse-briques de l'équipe Pavolta"
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
now_us() { echo $(($(date +%s%N) / 1000)); }

cd "$work/game"
launched=$(now_us)
"$game_binary" >"$work/game.log" 2>&1 &
game_pid=$!
poll 30 box_shown
box_at=$(now_us)
echo "launch to thanks box: $(((box_at - launched) / 1000)) ms (polled every 5 ms)"
close_box() {
  xdotool windowfocus "$(window_named 'yeeeeeha !')" 2>/dev/null && xdotool key Return
  poll 1 box_gone
}
poll 30 close_box
window=$(window_named "$game_title")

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
xdotool windowfocus "$window"
xdotool keydown space
sleep 0.1
xdotool keyup space
measure "in play, ball resting"
echo "peak memory: $(awk '/VmHWM/ {print $2 / 1024 " MB"}' "/proc/$game_pid/status")"
xdotool keydown Escape
sleep 0.1
xdotool keyup Escape
poll 30 bash -c "! kill -0 $game_pid 2>/dev/null"
