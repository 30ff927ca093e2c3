#!/usr/bin/env bash
# Builds Pavolta for the browser into build-web/site/ (index.html, the .js, the .wasm and the
# data), plus pavolta-web-VERSION.zip of that folder for a static host. Installs what is missing
# (emscripten, chromium for the browser tests), fetches the Debian sources of SDL2, SDL2_ttf,
# SDL2_mixer, freetype, HarfBuzz and libjpeg-turbo and builds them once for the browser into a
# cache outside the build tree, kept until their versions change.
#   bash scripts/web.sh             build
#   bash scripts/web.sh --libs      only install and build the libraries (and zlib)
#   bash scripts/web.sh --serve     build, then serve build-web/site/ on 127.0.0.1
#   bash scripts/web.sh --test      build, then run the browser tests in headless Chromium
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-build}
jobs=$(nproc)
cache=${PAVOLTA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pavolta-web}

# Emscripten's JavaScript optimiser needs Debian's acorn, also when node comes from elsewhere.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

install_packages() {
  bash "$root/scripts/install-deps.sh"
  local packages=(emscripten chromium nodejs npm dpkg-dev python3 xz-utils) missing=() p
  for p in "${packages[@]}"; do
    # A node from outside Debian (with its own npm) serves as well as Debian's.
    if { [ "$p" = nodejs ] || [ "$p" = npm ]; } && command -v "${p/nodejs/node}" >/dev/null; then
      continue
    fi
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local run=()
  [ "$(id -u)" -eq 0 ] || run=(sudo)
  echo "Installing: ${missing[*]}"
  "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -q
  "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q \
    --no-install-recommends "${missing[@]}"
}

# Source package name and version of the Debian package that provides each library on this
# machine: the browser build uses the very same versions as the desktop one.
library_sources() {
  local p
  for p in libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfreetype-dev libharfbuzz-dev libjpeg62-turbo-dev \
    zlib1g-dev; do
    dpkg-query -W -f='${source:Package}=${source:Version}\n' "$p"
  done
}

# apt with a private configuration that adds source entries for the archives the machine already
# uses, so the machine's own sources and lists are never touched.
private_apt() {
  local apt_dir=$cache/apt sandbox=()
  # apt's download user could not write into a private home folder.
  [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
  python3 - "$apt_dir/sources.list" <<'EOF'
import glob, re, sys
lines = []
def add(uris, suites, comps, signed):
    for uri in uris:
        if "debian" not in uri:
            continue
        for suite in suites:
            opt = f"[signed-by={signed}] " if signed else ""
            lines.append(f"deb-src {opt}{uri} {suite} {' '.join(comps)}")
for path in glob.glob("/etc/apt/sources.list.d/*.sources"):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or ":" not in line:
                continue
            key, _, value = line.partition(":")
            fields[key.strip().lower()] = value.split()
        if "deb" in fields.get("types", []) and fields.get("enabled", ["yes"])[0] != "no":
            add(fields.get("uris", []), fields.get("suites", []), fields.get("components", []),
                (fields.get("signed-by") or [""])[0])
for path in ["/etc/apt/sources.list"] + glob.glob("/etc/apt/sources.list.d/*.list"):
    try:
        text = open(path).read()
    except OSError:
        continue
    for line in text.splitlines():
        m = re.match(r"\s*deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)", line)
        if m:
            signed = re.search(r"signed-by=(\S+?)[\s\]]", m.group(1) or "")
            add([m.group(2)], [m.group(3)], m.group(4).split(), signed.group(1) if signed else "")
open(sys.argv[1], "w").write("\n".join(sorted(set(lines))) + "\n")
EOF
  apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts" \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
    "${sandbox[@]}" -q "$@"
}

# Builds the five libraries into $prefix unless a finished build of these versions is there.
build_libraries() {
  local sources key
  sources=$(library_sources)
  key=$( (echo "recipe 3"; emcc --version | head -1; echo "$sources") | sha1sum | cut -c1-12)
  prefix=$cache/libs-$key
  [ -f "$prefix/.complete" ] && return 0
  echo "Building the browser libraries into $prefix (once for these versions)"
  local work=$cache/work-$key
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix"
  private_apt update
  # shellcheck disable=SC2086
  (cd "$work" && private_apt source $sources)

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
  # SDL2_ttf lays out its text with HarfBuzz, as Debian's own build does: without it some letter
  # pairs of the title ("Fa", "Vu") would stand a pixel apart from the desktop game's.
  lib harfbuzz "$(src harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF
  cmake --install "$work/build-harfbuzz" >/dev/null
  lib ttf "$(src libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON
  cmake --install "$work/build-ttf" >/dev/null
  lib mixer "$(src libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON
  cmake --install "$work/build-mixer" >/dev/null
  echo "$sources" >"$prefix/.complete"
  rm -rf "$work"
}

install_packages
build_libraries
echo "Browser libraries: $prefix"
[ "$mode" = --libs ] && exit 0

# The drawn pictures, synthesised sounds, levels and backdrops come from the desktop build.
# The browser tests compare with the desktop's replay tool and replay a game it records.
desktop_targets=(pavolta_assets bundled_levels)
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
  exec node --test --test-concurrency=1 ./*.test.js
fi

if [ "$mode" = --serve ]; then
  # On PAVOLTA_WEB_PORT (8080 by default), or the next free port when another program holds it.
  exec python3 "$root/scripts/serve_site.py" "$out/site"
fi
