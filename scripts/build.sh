#!/usr/bin/env bash
# Configures and builds Pavolta into build/ at the top of the source tree. Shared by play.sh and
# test.sh. The first build, and the first after the installer's package list changes, installs
# what is missing; later builds go straight to the compiler. With target names it builds only
# those (and what they need); without, everything: the game, the tools, the tests, the benchmarks
# and fuzz targets.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
installed_stamp="$root/build/.packages-installed"
if [ ! -f "$installed_stamp" ] || [ "$root/scripts/install-deps.sh" -nt "$installed_stamp" ]; then
  bash "$root/scripts/install-deps.sh"
  mkdir -p "$root/build"
  touch "$installed_stamp"
fi
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$root/build" -j"$(nproc)" "${targets[@]}"
