#!/usr/bin/env bash
# The browser game beside the desktop game, in one run:
# - the play frame (the game's logic and its software drawing, on the headless twin) compiled to
#   WebAssembly and run by node, beside the same benchmark built for the desktop, on the bundled
#   level 1 (24 bricks) and on a level of 1001 bricks;
# - in play with the ball kept in play, on level 1 and on level 16, Chromium's CPU time (all its
#   processes) and the page's frame intervals for each way the page can present its picture, each
#   beside a bare 800 x 592 canvas page that puts a whole frame at 60 frames a second (the floor)
#   over the same 10 s (page_bench.js); over the first of them (the page's own way on level 1) the
#   desktop game's under Xvfb with its own;
# - what the page costs to download, gzipped, and what its backdrops weigh as BMP and as JPEG.
# Usage: bench/web/web_bench.sh, after scripts/build.sh and scripts/web.sh.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
web=$root/build-web
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
[ -f "$web/site/pavolta.wasm" ] || { echo "no browser build: run scripts/web.sh first"; exit 1; }
[ -x "$root/build/bench/bench_play" ] && [ -x "$root/build/tests/replay/record_games" ] ||
  { echo "no desktop build: run scripts/build.sh first"; exit 1; }
[ -d "$root/web/tests/node_modules/puppeteer-core" ] || { echo "no puppeteer-core: run scripts/web.sh --test"; exit 1; }

echo "== play frame, median per frame (desktop build beside the WebAssembly one under node $(node --version))"
cmake "$web" -DPAVOLTA_WEB_BENCH=ON >/dev/null && cmake --build "$web" --target bench_play_wasm -j"$(nproc)" >/dev/null ||
  { echo "the WebAssembly benchmark did not build"; exit 1; }
frame_lines() { grep 'per play frame' | sed 's/ *(3000 frames)//'; }
native=$(cd /tmp && "$root/build/bench/bench_play" | frame_lines)
wasm=$(cd /tmp && node --no-experimental-fetch "$web/bench/bench_play_wasm.js" | frame_lines)
paste -d '\n' <(sed 's/^/   desktop: /' <<<"$native") <(sed 's/^/   wasm   : /' <<<"$wasm")
paste <(grep -o 'median [0-9.]*' <<<"$native" | cut -d' ' -f2) <(grep -o 'median [0-9.]*' <<<"$wasm" | cut -d' ' -f2) |
  awk 'NR == 1 {name = "bundled nivo1.zor"} NR == 2 {name = "1001-brick level"}
       {printf "   ratio wasm / desktop, %s: %.2f (goal at most 1.5)\n", name, $2 / $1}'

echo "== in play, ball launched: the page beside the floor, and the desktop game"
POLL_STEP=0.05
source "$root/tests/support/window/game_session.sh"
session_begin "$root/build/game/pavolta" "$root/build/game/nivo1.zor"
export PAVOLTA_FRAME_LOG="$WORK/game-frames.log"
launch_game
close_thanks_box
hold_key space
click
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_us() { echo $(($(date +%s%N) / 1000)); }
# The page's games: level 1 and level 16 (played as level 1), the ball kept in play for 40 s.
mkdir -p "$WORK/level-16"
cp "$root"/build/game/fond* "$WORK/level-16/" && cp "$root/build/game/nivo16.zor" "$WORK/level-16/nivo1.zor" ||
  fail "no level 16 in the desktop build"
for level in 1 16; do
  folder=$root/build/game
  [ "$level" = 16 ] && folder=$WORK/level-16
  "$root/build/tests/replay/record_games" "$folder" "$WORK/level-$level.pavrec" 0 2400 >/dev/null ||
    fail "the game on level $level was not recorded"
done
(cd "$root/web/tests" && node "$here/page_bench.js" "$WORK/page-ready" "$WORK/level-1.pavrec" "$WORK/level-16.pavrec") \
  >"$WORK/page.out" 2>&1 &
PAGE_PID=$!
page_ready() { [ -f "$WORK/page-ready" ] || ! kill -0 "$PAGE_PID" 2>/dev/null; }
poll 240 page_ready || fail "the page did not get into play"
[ -f "$WORK/page-ready" ] || { cat "$WORK/page.out"; fail "the page benchmark stopped"; }
hz=$(getconf CLK_TCK)
game_before=$(cpu_ticks "$GAME_PID")
x_before=$(cpu_ticks "$XVFB_PID")
start=$(now_us)
sleep 10
end=$(now_us)
game_cpu=$(awk -v t=$(($(cpu_ticks "$GAME_PID") - game_before)) -v hz="$hz" -v w=$((end - start)) 'BEGIN {printf "%.2f", t / hz * 10 / (w / 1e6)}')
x_cpu=$(awk -v t=$(($(cpu_ticks "$XVFB_PID") - x_before)) -v hz="$hz" -v w=$((end - start)) 'BEGIN {printf "%.2f", t / hz * 10 / (w / 1e6)}')
wait "$PAGE_PID"
sleep 1.2  # the frame log is written out once a second
frames=$(awk -v start="$start" -v end="$end" '
  $1 >= start && $1 <= end { if (n > 0) { d = ($1 - last) / 1000; sum += d; sq += d * d; if (d > worst) worst = d } last = $1; n++ }
  END { mean = sum / (n - 1); printf "%.2f frames/s, interval %.3f ms mean, %.3f ms std dev, %.3f ms longest",
        (n - 1) / ((end - start) / 1e6), mean, sqrt(sq / (n - 1) - mean * mean), worst }' "$PAVOLTA_FRAME_LOG")
cat "$WORK/page.out"
echo "== level 1, the desktop game over the first 10 s above"
echo "   game : desktop game $game_cpu s CPU per 10 s, its X server $x_cpu s; $frames"
page_cpu=$(grep -m1 -o 'page : Chromium [0-9.]*' "$WORK/page.out" | cut -d' ' -f4)
awk -v p="$page_cpu" -v g="$game_cpu" -v x="$x_cpu" \
  'BEGIN {printf "   ratio Chromium / desktop game: %.2f (%.2f with its X server)\n", p / g, p / (g + x)}'

echo "== download, gzipped (gzip -9)"
gz() { gzip -9 -c "$1" | wc -c; }
total=0
for file in index.html page.css page.js pavolta.js pavolta.wasm pavolta.data; do
  size=$(gz "$web/site/$file")
  total=$((total + size))
  printf "   %-13s %9d bytes, gzipped %9d\n" "$file" "$(stat -c %s "$web/site/$file")" "$size"
done
printf "   all          gzipped %9d bytes (%.2f MB; goal under 3 MB)\n" "$total" "$(awk -v t=$total 'BEGIN {print t / 1e6}')"
bmp_raw=0 bmp_gz=0 bmp_as_jpeg=0 jpeg_raw=0
for backdrop in "$web"/data/fond*; do
  case "$backdrop" in
    *.bmp)
      bmp_raw=$((bmp_raw + $(stat -c %s "$backdrop")))
      bmp_gz=$((bmp_gz + $(gz "$backdrop")))
      convert "$backdrop" -quality 90 "$WORK/as.jpg" && bmp_as_jpeg=$((bmp_as_jpeg + $(stat -c %s "$WORK/as.jpg")))
      ;;
    *) jpeg_raw=$((jpeg_raw + $(stat -c %s "$backdrop"))) ;;
  esac
done
echo "   backdrops: BMP $bmp_raw bytes ($bmp_gz gzipped), the same as JPEG (quality 90) $bmp_as_jpeg bytes; the JPEG ones $jpeg_raw bytes"
levels=0
for level in "$web"/data/nivo*.zor; do levels=$((levels + $(stat -c %s "$level"))); done
echo "   levels $levels bytes, font $(stat -c %s /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf) bytes ($(gz /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf) gzipped)"

echo "== the page's start, throttled"
(cd "$root/web/tests" && node "$here/start_bench.js" 3)
