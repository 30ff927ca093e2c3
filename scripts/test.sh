#!/usr/bin/env bash
# Installs what is missing, builds Pavolta and runs every test. The window tests start their own
# virtual display, so no display is needed here. The exit status is the test run's.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)"
