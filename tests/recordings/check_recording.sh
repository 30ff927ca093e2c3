#!/bin/sh
# Replays one kept recording with the replay tool and compares its figures with the ones
# committed beside it (NAME.figures). Usage: check_recording.sh PAVOLTA_REPLAY RECORDING GAME_FOLDER
set -u
tool=$1 recording=$2 game=$3
expected="${recording%.pavrec}.figures"
[ -f "$expected" ] || { echo "FAIL: no figures beside $recording"; exit 1; }
actual=$("$tool" "$recording" --frames 1000 --dir "$game") || { echo "$actual"; echo "FAIL: the replay stopped"; exit 1; }
if [ "$actual" != "$(cat "$expected")" ]; then
  echo "FAIL: the replay of $(basename "$recording") differs from its figures"
  echo "$actual" | diff "$expected" - | head -40
  exit 1
fi
echo "PASS: $(tail -1 "$expected")"
