#!/usr/bin/env bash
# Replays every kept recording (tests/recordings/) on each platform the game is made for, and prints
# one table: the recording, its frames, and the digest of its last frame on each platform. Every
# line a platform prints of a replay must be the x86-64 replay tool's line, or the script fails:
# then it is not the same game there, frame for frame. Makes what is missing or out of date.
#   bash scripts/replay-table.sh [FILE.pavrec...]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-table-XXXXXX")
trap 'rm -rf "$work"' EXIT

# One function a platform: it prints the replay tool's report of the recording $1, or ends with
# status 77 after saying on standard error why the platform cannot be had here.
replay_x86_64() { "$root/build/game/pavolta-replay" "$1" --dir "$root/build/game"; }
replay_arm64() { bash "$root/scripts/arm64.sh" --replay "$1"; }
replay_windows() {
  [ -f "$root/scripts/windows.sh" ] || { echo "scripts/windows.sh is not there" >&2; return 77; }
  # A recording of an earlier version holds only digests of its levels: they are the bundled ones.
  bash "$root/scripts/windows.sh" --replay "$1" --dir "$root/build/game" | tr -d '\r'
}
# The page, in the browser named by $2 (chromium or firefox).
replay_page() {
  if [ ! -f "$work/web-built" ]; then
    bash "$root/scripts/web.sh" >&2
    # puppeteer-core drives Debian's Chromium and Firefox ESR, as the browser tests do.
    (cd "$root/web/tests" && { [ -f node_modules/.package-lock.json ] && cmp -s package-lock.json node_modules/.package-lock.json ||
      { PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.package-lock.json; }; }) >&2
    touch "$work/web-built"
  fi
  (cd "$root/web/tests" && PAVOLTA_BROWSER=$2 node replay_figures.js "$1") | sed '1{/^== /d}'
}
replay_chromium() { replay_page "$1" chromium; }
replay_firefox() { replay_page "$1" firefox; }
platforms=(x86_64 arm64 windows chromium firefox)

if [ $# -gt 0 ]; then recordings=("$@"); else recordings=("$root"/tests/recordings/*.pavrec); fi
bash "$root/scripts/build.sh" pavolta-replay bundled_levels >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }

# The frames of a report (its title and levels together) and its last frame's digest.
frames() { sed -nE 's/^(title|level [0-9]+ [^:]*): ([0-9]+) frames.*/\2/p' "$1" | awk '{n += $1} END {print n + 0}'; }
last_digest() { sed -nE 's/^(title|level [0-9]+ [^:]*):.* final frame ([0-9a-f]+)$/\2/p' "$1" | tail -1; }
# The kinds of line a report holds ("title", "level", "box", ...).
kinds() { awk '{k = $1; sub(/:$/, "", k); print k}' "$1" | sort -u; }

declare -A skipped
failed=0
for platform in "${platforms[@]}"; do
  for recording in "${recordings[@]}"; do
    report=$work/$platform-$(basename "$recording").txt
    status=0
    "replay_$platform" "$recording" >"$report" 2>"$report.err" || status=$?
    if [ "$status" -eq 77 ]; then
      skipped[$platform]=$(tail -1 "$report.err")
      break
    elif [ "$status" -ne 0 ]; then
      echo "FAILED: $platform could not replay $(basename "$recording") (status $status):"
      tail -n 20 "$report.err" "$report" || true
      echo failed >"$report.failed"
      failed=1
    fi
  done
done

cell() { printf ' %-18s' "$1"; }
printf '%-24s %8s' recording frames
for platform in "${platforms[@]}"; do cell "${platform/_/-}"; done
echo
differences=()
for recording in "${recordings[@]}"; do
  name=$(basename "$recording")
  reference=$work/x86_64-$name.txt
  printf '%-24s %8s' "$name" "$(frames "$reference")"
  for platform in "${platforms[@]}"; do
    report=$work/$platform-$name.txt
    if [ -n "${skipped[$platform]:-}" ]; then
      cell skipped
    elif [ -f "$report.failed" ]; then
      cell FAILED
    else
      # Only the kinds of line this platform prints are compared, the title and levels always.
      wanted=$( (echo title; echo level; kinds "$report") | sort -u | paste -sd'|')
      if ! diff <(grep -E "^($wanted)[ :]" "$reference") "$report" >"$report.diff"; then
        differences+=("$platform $name")
        cell "$(last_digest "$report") DIFFERS"
      elif [ "$(frames "$report")" != "$(frames "$reference")" ] || [ "$(frames "$report")" = 0 ]; then
        differences+=("$platform $name")
        cell "$(frames "$report") frames"
      else
        cell "$(last_digest "$report")"
      fi
    fi
  done
  echo
done
for platform in "${platforms[@]}"; do
  [ -z "${skipped[$platform]:-}" ] || echo "${platform/_/-}: skipped (${skipped[$platform]})"
done
for difference in "${differences[@]}"; do
  set -- $difference
  echo "DIFFERENT: $2 on $1 (< x86-64, > $1):"
  head -20 "$work/$1-$2.txt.diff"
  failed=1
done
[ "$failed" -eq 0 ] && echo "The same game on every platform above: the same lines, frames and digests." || exit 1
