#!/bin/sh
# Re-records the scripted games kept here from the bundled levels of a build, and writes the
# figures of every kept recording (the window-recorded ones included) from the replay tool.
# Usage: tests/recordings/rerecord.sh BUILD_FOLDER
set -eu
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
"$build/tests/replay/record_games" "$build/game" "$here"
for recording in "$here"/*.pavrec; do
  "$build/game/pavolta-replay" "$recording" --frames 1000 --dir "$build/game" >"${recording%.pavrec}.figures"
  echo "$(basename "$recording"): $(tail -1 "${recording%.pavrec}.figures")"
done
