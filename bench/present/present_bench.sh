#!/usr/bin/env bash
# The real game's present and pace beside the floor of the present (present_floor: an SDL loop
# that only copies a ready 800 x 592 frame into its window surface at 60 frames per second), each
# under a virtual X display of its own (1280 x 1024, 24 bits), both measured over the same 10 s.
# For the title screen, play with the ball resting, play stretched to 1024 x 768 and play in
# fullscreen (under openbox, when installed) it prints each program's CPU time and its X server's
# per 10 s, their ratio, the frame rate and the spread of the frame intervals; then the peak
# memory of both and the time from launch to the thanks box.
# Usage: present_bench.sh [PATH_TO_PAVOLTA [PATH_TO_PRESENT_FLOOR]]  (default: build/...)
# PAVOLTA_BENCH_LEVEL=N plays bundled level N (default 1); PAVOLTA_XVFB_SCREEN=3840x2160 gives
# both displays that size (fullscreen then fills it).
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
game_binary=$(realpath "${1:-$here/../../build/game/pavolta}")
floor_binary=$(realpath "${2:-$here/../../build/bench/present/present_floor}")
[ -x "$floor_binary" ] || { echo "no floor program at $floor_binary"; exit 1; }
POLL_STEP=0.005
source "$here/../../tests/support/window/game_session.sh"
seconds=10

# The first bundled level when the game has one beside it (its backdrop is found there too),
# else a plain level of a row of bricks.
level=$(dirname "$game_binary")/nivo${PAVOLTA_BENCH_LEVEL:-1}.zor
[ -f "$level" ] || level=""
session_begin "$game_binary" $level
[ -n "$level" ] && cp "$(dirname "$game_binary")"/fond* "$GAME_DIR/" 2>/dev/null
GAME_DISPLAY=$DISPLAY
GAME_XVFB=$XVFB_PID
export PAVOLTA_FRAME_LOG="$WORK/game-frames.log"
now_us() { echo $(($(date +%s%N) / 1000)); }
# CPU time in ns of all of a process's threads, from the scheduler's own count: the figures here
# are a few hundredths of a second, where the 10 ms ticks of /proc/PID/stat would be most of them.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%d", sum}'; }
peak_memory() { awk '/VmHWM/ {printf "%.1f MB", $2 / 1024}' "/proc/$1/status"; }

# A window manager on both displays, so fullscreen is answered and both sides pay the same.
WM_PIDS=()
start_wm() { command -v openbox >/dev/null && { DISPLAY=$1 openbox --sm-disable >/dev/null 2>&1 & WM_PIDS+=($!); }; }
start_wm "$GAME_DISPLAY"

# The floor on a display of its own.
Xvfb -displayfd 6 -screen 0 "${PAVOLTA_XVFB_SCREEN:-1280x1024}x24" -noreset -nolisten tcp 6>"$WORK/floor-display" >/dev/null 2>&1 &
FLOOR_XVFB=$!
floor_display_ready() { [ -s "$WORK/floor-display" ]; }
poll 30 floor_display_ready || fail "the floor's Xvfb did not start"
FLOOR_DISPLAY=":$(head -1 "$WORK/floor-display")"
poll 20 env DISPLAY="$FLOOR_DISPLAY" xwininfo -root >/dev/null 2>&1 || fail "cannot reach $FLOOR_DISPLAY"
start_wm "$FLOOR_DISPLAY"
floor_cleanup() {
  [ -n "${FLOOR_PID:-}" ] && kill "$FLOOR_PID" 2>/dev/null
  for pid in "${WM_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  kill "$FLOOR_XVFB" 2>/dev/null
  session_cleanup
}
trap floor_cleanup EXIT

launched=$(now_us)
DISPLAY=$FLOOR_DISPLAY PAVOLTA_FRAME_LOG="$WORK/floor-frames.log" "$floor_binary" >/dev/null 2>&1 &
FLOOR_PID=$!
floor_window() { DISPLAY=$FLOOR_DISPLAY xwininfo -root -tree 2>/dev/null | grep -q '"present floor"'; }
poll 30 floor_window || fail "the floor's window never showed"
floor_at=$(now_us)

launched_game=$(now_us)
launch_game
poll 30 found_window "yeeeeeha !" || fail "the thanks box never showed"
box_at=$(now_us)
close_thanks_box

# frame_figures LOG START END: frames per second and the intervals' mean, spread and longest.
frame_figures() {
  awk -v start="$2" -v end="$3" '
    $1 >= start && $1 <= end {
      if (n > 0) { d = ($1 - last) / 1000; sum += d; sq += d * d; if (d > worst) worst = d }
      last = $1; n++
    }
    END {
      mean = sum / (n - 1); sd = sqrt(sq / (n - 1) - mean * mean)
      printf "%.2f frames/s, interval %.3f ms mean, %.3f ms std dev, %.3f ms longest",
        (n - 1) / ((end - start) / 1e6), mean, sd, worst
    }' "$1"
}

# measure NAME: both programs and their X servers over the same $seconds seconds.
measure() {
  sleep 1  # let the screen settle
  local game_before floor_before gx_before fx_before start end
  game_before=$(cpu_ns "$GAME_PID")
  gx_before=$(cpu_ns "$GAME_XVFB")
  floor_before=$(cpu_ns "$FLOOR_PID")
  fx_before=$(cpu_ns "$FLOOR_XVFB")
  start=$(now_us)
  sleep "$seconds"
  local game_cpu gx_cpu floor_cpu fx_cpu
  end=$(now_us)
  per10() { awk -v t="$1" -v s="$seconds" -v w="$(((end - start)))" 'BEGIN {printf "%.3f", t / 1e9 * s / (w / 1e6)}'; }
  game_cpu=$(per10 $(($(cpu_ns "$GAME_PID") - game_before)))
  gx_cpu=$(per10 $(($(cpu_ns "$GAME_XVFB") - gx_before)))
  floor_cpu=$(per10 $(($(cpu_ns "$FLOOR_PID") - floor_before)))
  fx_cpu=$(per10 $(($(cpu_ns "$FLOOR_XVFB") - fx_before)))
  sleep 1.2  # the logs are written out once a second
  echo "== $1"
  echo "   game : $game_cpu s CPU per $seconds s, X server $gx_cpu s; $(frame_figures "$PAVOLTA_FRAME_LOG" "$start" "$end")"
  echo "   floor: $floor_cpu s CPU per $seconds s, X server $fx_cpu s; $(frame_figures "$WORK/floor-frames.log" "$start" "$end")"
  awk -v g="$game_cpu" -v f="$floor_cpu" -v gx="$gx_cpu" -v fx="$fx_cpu" \
    'BEGIN {printf "   ratio game / floor: %.2f (process), %.2f (X server), %.2f (both)\n", (f > 0 ? g / f : 0),
            (fx > 0 ? gx / fx : 0), (f + fx > 0 ? (g + gx) / (f + fx) : 0)}'
}

measure "title screen"
hold_key space
measure "in play, ball resting, window of the picture's size"
echo "peak memory so far (window of the picture's size): game $(peak_memory "$GAME_PID"), floor $(peak_memory "$FLOOR_PID")"
hold_key 3
measure "in play, stretched to 1024 x 768"
if [ ${#WM_PIDS[@]} -gt 0 ]; then
  hold_key F11
  sleep 1
  measure "in play, fullscreen (${PAVOLTA_XVFB_SCREEN:-1280x1024} screen, the picture as large as it fits between bars)"
  hold_key F11
else
  echo "== fullscreen: not measured (openbox is not installed)"
fi
echo "peak memory at the end (after fullscreen): game $(peak_memory "$GAME_PID"), floor $(peak_memory "$FLOOR_PID")"
echo "launch to first window: game $(((box_at - launched_game) / 1000)) ms (its thanks box), floor $(((floor_at - launched) / 1000)) ms (polled every 5 ms)"
end_with_escape
