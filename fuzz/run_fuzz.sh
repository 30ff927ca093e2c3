#!/bin/sh
# Runs one fuzz target for a bounded time from a seed corpus made of the bundled levels and
# small generated backdrops, of the recorded games kept with the tests and one of today's format
# that carries its files, or of a small level set packed by the level tool.
# Usage: run_fuzz.sh TARGET WORK_FOLDER GAME_FOLDER BACKDROP_TOOL RECORD_TOOL SECONDS [extra libFuzzer options]
set -eu
target=$1 work=$2 game=$3 painter=$4 recorder=$5 seconds=$6
shift 6
mkdir -p "$work/corpus" "$work/seeds"

# A small set: one level whose one brick the served ball meets, a small backdrop, a set.txt.
small_set() {
  rm -rf "$1"
  mkdir -p "$1"
  printf 'field 800 600\nbricks 32 16\nbackdrop fond1.jpg\norigin 0 400\ngrid\n................1\nend\n' \
    >"$1/nivo1.txt"
  "$game/pavolta-levels" compile "$1/nivo1.txt" "$1/nivo1.zor" >/dev/null
  "$painter" nebula 1 "$1/fond1.jpg" 40 30
  printf 'Graine\nPavolta\nUn niveau pour les fuzzers\n' >"$1/set.txt"
}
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
    # The kept ones hold digests only; today's recordings carry the level and backdrop they read.
    small_set "$work/set"
    "$recorder" "$work/set" "$work/seeds/carried-files.pavrec" 1 >/dev/null
    ;;
  fuzz_unpack)
    small_set "$work/set"
    "$game/pavolta-levels" pack "$work/set" "$work/seeds/set.zip" >/dev/null
    ;;
esac
cd "$work"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$@" corpus seeds
