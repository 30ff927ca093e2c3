#!/bin/sh
# Runs one fuzz target for a bounded time from a seed corpus made of the bundled levels and
# small generated backdrops, or of the recorded games kept with the tests.
# Usage: run_fuzz.sh TARGET WORK_FOLDER GAME_FOLDER BACKDROP_TOOL SECONDS [extra libFuzzer options]
set -eu
target=$1 work=$2 game=$3 painter=$4 seconds=$5
shift 5
mkdir -p "$work/corpus" "$work/seeds"
case "$(basename "$target")" in
  fuzz_load_level)
    cp "$game"/nivo*.zor "$work/seeds/"
    # The levels name their backdrops; small copies keep each run fast.
    i=1
    for style in nebula gradient grid planet aurora circuit hexes vortex ridges nebula gradient grid planet aurora vortex hexes; do
      for ext in jpg bmp; do
        "$painter" "$style" "$i" "$work/fond$i.$ext" 40 30 || true
      done
      i=$((i + 1))
    done
    ;;
  fuzz_pictures)
    for style in nebula grid planet circuit; do
      "$painter" "$style" 1 "$work/seeds/$style.jpg" 24 16
      "$painter" "$style" 1 "$work/seeds/$style.bmp" 24 16
    done
    ;;
  fuzz_recording)
    cp "$(dirname "$0")"/../tests/recordings/*.pavrec "$work/seeds/" 2>/dev/null || true
    ;;
esac
cd "$work"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$@" corpus seeds
