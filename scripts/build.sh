#!/usr/bin/env bash
# Installs what is missing, then configures and builds Pavolta into build/ at the top of the
# source tree. Shared by play.sh and test.sh. With target names it builds only those (and what
# they need); without, everything: the game, the tools, the tests, the benchmarks and fuzz targets.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$root/build" -j"$(nproc)" "${targets[@]}"
