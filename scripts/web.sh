#!/usr/bin/env bash
# Builds Pavolta for the browser into build-web/site/ (index.html, the .js, the .wasm and the
# data), plus pavolta-web-VERSION.zip of that folder for a static host. Installs what is missing
# (emscripten, chromium and firefox-esr for the browser tests, brotli), fetches the Debian sources of SDL2, SDL2_ttf,
# SDL2_mixer, freetype, HarfBuzz and libjpeg-turbo and builds them once for the browser into a
# cache outside the build tree, kept until their versions change.
#   bash scripts/web.sh             build
#   bash scripts/web.sh --libs      only install and build the libraries (and zlib)
#   bash scripts/web.sh --serve     build, then serve build-web/site/ on 127.0.0.1
#   bash scripts/web.sh --test      build, then run the browser tests in headless Chromium and
#                                   in headless Firefox ESR
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-build}
jobs=$(nproc)
cache=${PAVOLTA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pavolta-web}

# Emscripten's JavaScript optimiser needs Debian's acorn, also when node comes from elsewhere.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# install_missing, library_sources, private_apt and the last libraries' recipe, shared with the
# Windows build.
# shellcheck source=scripts/debian-sources.sh
. "$root/scripts/debian-sources.sh"

install_packages() {
  bash "$root/scripts/install-deps.sh"
  local packages=(emscripten chromium firefox-esr brotli dpkg-dev python3 xz-utils) p
  # A node from outside Debian (with its own npm) serves as well as Debian's.
  for p in nodejs npm; do command -v "${p/nodejs/node}" >/dev/null || packages+=("$p"); done
  install_missing "${packages[@]}"
}

# Builds the five libraries into $prefix unless a finished build of these versions is there.
build_libraries() {
  local sources key
  sources=$(library_sources libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfreetype-dev libharfbuzz-dev \
    libjpeg62-turbo-dev zlib1g-dev)
  key=$( (echo "recipe 3"; emcc --version | head -1; echo "$sources") | sha1sum | cut -c1-12)
  prefix=$cache/libs-$key
  [ -f "$prefix/.complete" ] && return 0
  echo "Building the browser libraries into $prefix (once for these versions)"
  local work=$cache/work-$key
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix"
  private_apt "$cache" update
  # shellcheck disable=SC2086
  (cd "$work" && private_apt "$cache" source $sources)

  local src
  src() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }
  local common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)
  export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
  lib() {
    local name=$1 dir=$2
    shift 2
    emcmake cmake -S "$dir" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 ||
      { tail -30 "$work/$name.log"; return 1; }
    cmake --build "$work/build-$name" -j"$jobs" "${targets[@]}" >>"$work/$name.log" 2>&1 ||
      { tail -30 "$work/$name.log"; return 1; }
  }
  local targets=()
  lib sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  cmake --install "$work/build-sdl2" >/dev/null
  # zlib (recorded games are compressed with it) from its C files: its CMake file wants Windows
  # resources the Debian source leaves out. freetype then uses it instead of a copy of its own,
  # whose names would clash with it.
  local file zlib
  zlib=$(src zlib)
  mkdir -p "$work/build-zlib" "$prefix/lib" "$prefix/include"
  for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
    trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -c "$zlib/$file.c" -o "$work/build-zlib/$file.o" || return 1
  done
  emar rcs "$prefix/lib/libz.a" "$work"/build-zlib/*.o
  cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"
  lib freetype "$(src freetype)" -DFT_DISABLE_ZLIB=OFF -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --install "$work/build-freetype" >/dev/null
  # Without the sizes CMake's check cannot run a compiled test here and guesses wrong.
  targets=(--target jpeg-static)
  lib jpeg "$(src libjpeg-turbo)" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$work/build-jpeg/libjpeg.a" "$prefix/lib/"
  cp "$work/build-jpeg/jconfig.h" "$(src libjpeg-turbo)"/{jpeglib.h,jmorecfg.h,jerror.h} \
    "$prefix/include/"
  targets=()
  build_text_and_sound_libraries
  echo "$sources" >"$prefix/.complete"
  rm -rf "$work"
}

install_packages
build_libraries
echo "Browser libraries: $prefix"
[ "$mode" = --libs ] && exit 0

# The drawn pictures, synthesised sounds, levels and backdrops come from the desktop build.
# The browser tests compare with the desktop's replay tool and replay a game it records.
desktop_targets=(pavolta_assets bundled_levels assetgen)
[ "$mode" = --test ] && desktop_targets+=(pavolta-replay record_games)
bash "$root/scripts/build.sh" "${desktop_targets[@]}"
out=$root/build-web
mkdir -p "$out"
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DPAVOLTA_WEB_PREFIX="$prefix" \
  -DPAVOLTA_DESKTOP_BUILD="$root/build" -DPAVOLTA_WEB_BENCH=OFF >"$out/configure.log" 2>&1 || { cat "$out/configure.log"; exit 1; }
cmake --build "$out" -j"$jobs"
version=$(sed -n 's/^project(Pavolta VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
rm -f "$out"/pavolta-web-*.zip
(cd "$out" && python3 -m zipfile -c "pavolta-web-$version.zip" site/)
echo "Browser game: $out/site/ (and $out/pavolta-web-$version.zip)"

if [ "$mode" = --test ]; then
  cd "$root/web/tests"
  # puppeteer-core drives Debian's Chromium: no browser of its own is downloaded.
  if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.package-lock.json; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
    cp package-lock.json node_modules/.package-lock.json
  fi
  # The same tests in both browsers at once, as many files at a time as there are cores (each
  # file has its own browser, server and scratch folders; most of a file's time is spent waiting
  # on the game's pace); each browser's run says how long it took.
  files=$(((jobs + 1) / 2))
  run_browser() {
    local browser=$1 started status=0
    started=$(date +%s)
    PAVOLTA_BROWSER=$browser node --test --test-concurrency="$files" ./*.test.js >"$out/tests-$browser.log" 2>&1 ||
      status=1
    cat "$out/tests-$browser.log"
    echo "Browser tests in $browser: $(($(date +%s) - started)) s"
    return $status
  }
  status=0
  run_browser chromium &
  chromium=$!
  run_browser firefox || status=1
  wait "$chromium" || status=1
  exit $status
fi

if [ "$mode" = --serve ]; then
  # On PAVOLTA_WEB_PORT (8080 by default), or the next free port when another program holds it.
  exec python3 "$root/scripts/serve_site.py" "$out/site"
fi
