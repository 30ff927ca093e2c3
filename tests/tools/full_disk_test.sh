#!/usr/bin/env bash
# Every file the level tool and the backdrop painter write, on a disk with no room left: the tool
# says so and ends with a non-zero status, the file it would have replaced is whole, and nothing
# is left beside it. With room, the same command replaces the file. The disk is full in two ways:
# a file-size limit (ulimit -f) that cuts the write short, and a small tmpfs filled to the brim
# (mounted in a private mount namespace when the system allows one; skipped otherwise).
# Usage: full_disk_test.sh LEVEL_TOOL BACKDROP_TOOL SOURCE_DIR
set -u
TOOL=$(realpath "$1")
BACKDROPS=$(realpath "$2")
SOURCE=$(realpath "$3")
work=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-full-disk-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The inputs, outside the disk that fills: a level text, its compiled level, a set's folder.
mkdir -p "$work/in/set" "$work/disk"
cp "$SOURCE/levels/nivo1.txt" "$work/in/nivo1.txt"
"$TOOL" compile "$work/in/nivo1.txt" "$work/in/nivo1.zor" || fail "the level does not compile with room"
cp "$work/in/nivo1.zor" "$work/in/nivo1.txt" "$work/in/set/"
"$BACKDROPS" nebula 1 "$work/in/set/fond1.jpg" || fail "the backdrop is not painted with room"

# Each case: a name, the output's file name, and the command with OUT standing for the output.
CASES=(
  "compile|nivo1.zor|$TOOL compile $work/in/nivo1.txt OUT"
  "render|nivo1.png|$TOOL render $work/in/nivo1.zor OUT"
  "pack|set.zip|$TOOL pack $work/in/set OUT"
  "backdrop as JPEG|fond.jpg|$BACKDROPS nebula 7 OUT"
  "backdrop as BMP|fond.bmp|$BACKDROPS grid 7 OUT 64 64"
)
printf '%s' "the old file, which must stay whole" >"$work/old"

# run_case CASE LIMIT [fill]: runs the case's command with OUT in the disk folder holding an old
# file; LIMIT is a command prefix that limits the file size, or empty; with "fill" the disk is
# filled to the brim after the old file is put there. Sets STATUS and ERR.
run_case() {
  local name out command
  IFS='|' read -r name out command <<<"$1"
  OUT_FILE=$work/disk/$out
  find "$work/disk" -mindepth 1 -delete
  cp "$work/old" "$OUT_FILE"
  [ "${3:-}" = fill ] && dd if=/dev/zero of="$work/disk/fill" bs=1k 2>/dev/null
  # shellcheck disable=SC2086
  (eval "$2" ${command//OUT/$OUT_FILE}) >"$work/out" 2>"$work/err"
  STATUS=$?
  ERR=$(head -c 300 "$work/err")
  CASE_NAME=$name
}

# Only the old output, the filler and nothing else may lie in the disk folder after a run.
leftovers() { (cd "$work/disk" && ls -A | grep -v -x -e "$(basename "$OUT_FILE")" -e fill); }

expect_refused() {
  local how=$1
  [ "$STATUS" -ne 0 ] || fail "$CASE_NAME on $how: status 0"
  cmp -s "$OUT_FILE" "$work/old" || fail "$CASE_NAME on $how: the old file was changed ($(stat -c %s "$OUT_FILE") bytes)"
  grep -q "impossible à écrire" <<<"$ERR" || fail "$CASE_NAME on $how: nothing said on standard error ($ERR)"
  [ -z "$(leftovers)" ] || fail "$CASE_NAME on $how: left $(leftovers)"
}

expect_replaced() {
  [ "$STATUS" -eq 0 ] || fail "$CASE_NAME with room: status $STATUS ($ERR)"
  ! cmp -s "$OUT_FILE" "$work/old" && [ -s "$OUT_FILE" ] || fail "$CASE_NAME with room: the file was not replaced"
  [ -z "$(leftovers)" ] || fail "$CASE_NAME with room: left $(leftovers)"
}

# ---- a file-size limit: a write past it fails (SIGXFSZ ignored), as on a full disk
before=$failures
for case in "${CASES[@]}"; do
  run_case "$case" ""
  expect_replaced
  # Half the output's size: whatever the tool writes on the way (a render's scratch level) still fits.
  limit=$(($(stat -c %s "$OUT_FILE") / 2048))
  run_case "$case" "trap '' XFSZ; ulimit -f $limit;"
  expect_refused "a file-size limit of $limit KiB"
done
[ "$failures" -eq "$before" ] && echo "file-size limit: every output refused whole, the old files kept"

# ---- a tmpfs of 4 MiB filled to the brim, in a mount namespace of our own
full_disk_cases() {
  mount -t tmpfs -o size=4m pavolta-full "$work/disk" || exit 77
  for case in "${CASES[@]}"; do
    run_case "$case" "" fill
    expect_refused "a full tmpfs"
    run_case "$case" ""
    expect_replaced
  done
  exit "$failures"
}
export -f full_disk_cases run_case leftovers expect_refused expect_replaced fail
export work failures
CASE_LIST=$(printf '%s\n' "${CASES[@]}")
export CASE_LIST
if unshare -rm true 2>/dev/null; then
  unshare -rm bash -c 'mapfile -t CASES <<<"$CASE_LIST"; full_disk_cases'
  status=$?
  if [ "$status" -eq 77 ]; then
    echo "SKIPPED CHECK: no tmpfs could be mounted in a private namespace"
  else
    failures=$((failures + status))
    [ "$status" -eq 0 ] && echo "full tmpfs: every output refused whole, the old files kept"
  fi
else
  echo "SKIPPED CHECK: no private mount namespace (unshare -rm) on this system"
fi
[ "$failures" -eq 0 ] && echo PASS
exit $((failures > 0))
