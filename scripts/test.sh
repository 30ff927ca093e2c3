#!/usr/bin/env bash
# Installs what is missing, builds Pavolta and runs every test, then builds the browser game and
# runs its tests in headless Chromium, and the Windows game and its tests under wine. The window
# tests start their own virtual display, so no display is needed here. The exit status is non-zero when any test failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
status=0
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)") || status=$?
# The browser game, built and played in headless Chromium.
bash "$root/scripts/web.sh" --test || status=$?
# The Windows game, built with mingw-w64 and played under wine.
bash "$root/scripts/windows.sh" --test || status=$?
exit "$status"
