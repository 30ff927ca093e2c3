#!/usr/bin/env bash
# Installs what is missing, builds Pavolta and runs every test, then builds the browser game and
# runs its tests in headless Chromium and Firefox; after ctest, the arm64 build and its package are
# tested under qemu-user, and the Windows game and its tests run under wine; last, the kept
# recordings are replayed on every platform into one table. The window tests start their own
# virtual display, so no display is needed here. The exit status is non-zero when any test failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
status=0
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)") || status=$?
# The arm64 game, tools and package, their tests run by qemu-user.
bash "$root/scripts/arm64.sh" --test || status=$?
# The browser game, built and played in headless Chromium and Firefox.
bash "$root/scripts/web.sh" --test || status=$?
# The Windows game, built with mingw-w64 and played under wine.
bash "$root/scripts/windows.sh" --test || status=$?
# Every kept recording on every platform, in one table: the same frames and digests everywhere.
bash "$root/scripts/replay-table.sh" || status=$?
exit "$status"
