#!/usr/bin/env bash
# The game and every tool answer --help (and -h) with their usage on standard output, nothing on
# standard error, and status 0; an unknown option still gets the usage on standard error with
# status 2. Usage: help_test.sh PROGRAM...
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for program in "$@"; do
  name=$(basename "$program")
  for asked in --help -h; do
    (cd "$work" && HOME="$work/home" "$program" "$asked" >"$work/out" 2>"$work/err")
    status=$?
    [ "$status" -eq 0 ] || fail "$name $asked ended with status $status"
    grep -qi "usage\|utilisation" "$work/out" || fail "$name $asked printed no usage on standard output: $(head -3 "$work/out")"
    [ ! -s "$work/err" ] || fail "$name $asked wrote to standard error: $(head -3 "$work/err")"
  done
  (cd "$work" && HOME="$work/home" "$program" --no-such-option >"$work/out" 2>"$work/err")
  status=$?
  [ "$status" -eq 2 ] || fail "$name --no-such-option ended with status $status, not 2"
  grep -qi "usage\|utilisation" "$work/err" || fail "$name --no-such-option printed no usage on standard error"
  [ ! -s "$work/out" ] || fail "$name --no-such-option wrote to standard output"
  echo "$name: --help answers on standard output with status 0"
done
[ "$failures" -eq 0 ] && echo PASS
exit $((failures > 0))
