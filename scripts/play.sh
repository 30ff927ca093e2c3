#!/usr/bin/env bash
# Installs what is missing, builds the game with its levels and backdrops (not the tests,
# benchmarks or fuzz targets) and starts it from its own folder (build/game), where it finds its
# levels and keeps its speed setting.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh" pavolta bundled_levels
cd "$root/build/game"
exec ./pavolta
