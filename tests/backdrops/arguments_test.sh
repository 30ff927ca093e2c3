#!/usr/bin/env bash
# The backdrop painter's command line: every argument it cannot use is refused with status 2 and a
# line saying why, and writes nothing; good arguments write the picture.
# Usage: arguments_test.sh PATH_TO_PAVOLTA_BACKDROPS
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

refused() {
  local out="$work/out.bmp" status
  rm -f "$out"
  "$tool" "$1" "$2" "$out" "${@:3}" >/dev/null 2>"$work/err"
  status=$?
  if [ "$status" -ne 2 ] || [ ! -s "$work/err" ] || [ -e "$out" ]; then
    echo "FAIL: $* gave status $status, message '$(cat "$work/err")', picture $([ -e "$out" ] && echo written || echo absent)"
    failures=$((failures + 1))
  fi
}

refused nebula abc
refused nebula -1
refused nebula ""
refused nebula 4294967296
refused nebula 12x
refused nebula 7 0 600
refused nebula 7 800 -5
refused nebula 7 4097 600
refused nebula 7 800 99999999999999999999
refused nowhere 7

"$tool" gradient 4294967295 "$work/ok.bmp" 64 32 || { echo "FAIL: good arguments gave status $?"; failures=$((failures + 1)); }
[ "$(head -c 2 "$work/ok.bmp" 2>/dev/null)" = "BM" ] || { echo "FAIL: no BMP written"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "all refusals and the good run behave"
exit $((failures > 0))
