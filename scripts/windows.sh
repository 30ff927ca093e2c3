#!/usr/bin/env bash
# Builds Pavolta for 64-bit Windows into build-windows/: the game, pavolta-levels with its editor
# and pavolta-replay, linked statically, then pavolta-windows-VERSION.zip (a folder that plays
# from wherever it is unpacked) and pavolta-VERSION-setup.exe (an installer for the current user).
# Installs what is missing (Debian's mingw-w64, wine64, nsis), fetches the Debian sources of the
# libraries the desktop game is built with and builds them once for Windows into a cache outside
# the build tree, kept until their versions change (PAVOLTA_WINDOWS_CACHE names another).
#   bash scripts/windows.sh                 build the zip and the installer
#   bash scripts/windows.sh --libs          only install and build the libraries
#   bash scripts/windows.sh --test          build, then run the Windows tests under wine
#   bash scripts/windows.sh --replay FILE...
#                                           build pavolta-replay.exe, then print what it prints for
#                                           each recorded game under wine, one after another
set -euo pipefail

# In --replay mode only the replays' output goes to standard output; what the build says goes to
# standard error.
[ "${1:-}" = --replay ] && exec 3>&1 1>&2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-build}
jobs=$(nproc)
cache=${PAVOLTA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pavolta-windows}
out=$root/build-windows
host=x86_64-w64-mingw32

# install_missing, library_sources, private_apt and the last libraries' recipe, shared with the
# browser build.
# shellcheck source=scripts/debian-sources.sh
. "$root/scripts/debian-sources.sh"

install_packages() {
  bash "$root/scripts/install-deps.sh"
  install_missing g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 nsis dpkg-dev python3 xz-utils \
    cmake xvfb xdotool x11-utils imagemagick unzip
}

# The cross compilers as CMake sees them; the libraries and headers are taken from the prefix
# only, never from this machine's own folders.
write_toolchain() {
  cat >"$1" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $host-gcc-posix)
set(CMAKE_CXX_COMPILER $host-g++-posix)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$host $2)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

# Builds the libraries into $prefix unless a finished build of these versions is there.
build_libraries() {
  local sources key
  sources=$(library_sources libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfreetype-dev libharfbuzz-dev \
    libjpeg62-turbo-dev zlib1g-dev libpng-dev)
  key=$( (echo "recipe 1"; "$host-g++-posix" --version | head -1; echo "$sources") | sha1sum | cut -c1-12)
  prefix=$cache/libs-$key
  toolchain=$prefix/toolchain.cmake
  [ -f "$prefix/.complete" ] && return 0
  echo "Building the Windows libraries into $prefix (once for these versions)"
  local work=$cache/work-$key
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix/lib" "$prefix/include"
  write_toolchain "$toolchain" "$prefix"
  private_apt "$cache" update
  # shellcheck disable=SC2086
  (cd "$work" && private_apt "$cache" source $sources)

  local src
  src() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }
  local common=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)
  export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
  lib() {
    local name=$1 dir=$2
    shift 2
    cmake -S "$dir" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 ||
      { tail -30 "$work/$name.log"; return 1; }
    cmake --build "$work/build-$name" -j"$jobs" "${targets[@]}" >>"$work/$name.log" 2>&1 ||
      { tail -30 "$work/$name.log"; return 1; }
  }
  local targets=()
  lib sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  cmake --install "$work/build-sdl2" >/dev/null
  # zlib from its C files, as the browser build does: its CMake file wants Windows resources the
  # Debian source leaves out.
  local file zlib
  zlib=$(src zlib)
  mkdir -p "$work/build-zlib"
  for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
    trees uncompr zutil; do
    "$host-gcc-posix" -O2 -c "$zlib/$file.c" -o "$work/build-zlib/$file.o" || return 1
  done
  "$host-ar" rcs "$prefix/lib/libz.a" "$work"/build-zlib/*.o
  cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"
  local zlib_options=(-DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")
  # libpng: the level tool writes its rendered levels and the asset generator its pictures as PNG.
  lib png "$(src libpng1.6)" "${zlib_options[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF
  cmake --install "$work/build-png" >/dev/null
  lib freetype "$(src freetype)" -DFT_DISABLE_ZLIB=OFF -DFT_REQUIRE_ZLIB=ON "${zlib_options[@]}" \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --install "$work/build-freetype" >/dev/null
  targets=(--target jpeg-static)
  lib jpeg "$(src libjpeg-turbo)" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
  cp "$work/build-jpeg/libjpeg.a" "$prefix/lib/"
  cp "$work/build-jpeg/jconfig.h" "$(src libjpeg-turbo)"/{jpeglib.h,jmorecfg.h,jerror.h} "$prefix/include/"
  targets=()
  build_text_and_sound_libraries
  echo "$sources" >"$prefix/.complete"
  rm -rf "$work"
}

install_packages
build_libraries
echo "Windows libraries: $prefix"
[ "$mode" = --libs ] && exit 0

# The drawn pictures, synthesised sounds, levels and backdrops come from the desktop build, as
# the browser's do. The tests compare with the desktop's replay tool.
desktop_targets=(pavolta_assets bundled_levels assetgen)
[ "$mode" = --test ] && desktop_targets+=(pavolta pavolta-replay)
mkdir -p "$out"
bash "$root/scripts/build.sh" "${desktop_targets[@]}" >"$out/desktop-build.log" 2>&1 ||
  { tail -30 "$out/desktop-build.log"; exit 1; }
cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DPAVOLTA_WINDOWS_PREFIX="$prefix" -DPAVOLTA_DESKTOP_BUILD="$root/build" >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log"; exit 1; }
if [ "$mode" = --replay ]; then
  cmake --build "$out" -j"$jobs" --target pavolta-replay
  shift
  files=() options=()
  while [ $# -gt 0 ]; do
    case $1 in
      --frames) options+=("$1" "$2"); shift 2 ;;
      --dir) options+=("$1" "Z:$(realpath "$2" | sed 's|/|\\|g')"); shift 2 ;;
      *) files+=("$1"); shift ;;
    esac
  done
  [ ${#files[@]} -gt 0 ] || { echo "usage: scripts/windows.sh --replay FILE... [--frames N] [--dir FOLDER]"; exit 2; }
  # One prefix for every replay, kept in the build folder: wine's first start in it is slow.
  export WINEPREFIX=$out/wine-replay WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
  status=0
  for file in "${files[@]}"; do
    [ ${#files[@]} -gt 1 ] && echo "==> $file <==" >&3
    # Windows' standard output ends its lines in CR LF.
    /usr/lib/wine/wine64 "$out/game/pavolta-replay.exe" "Z:$(realpath "$file" | sed 's|/|\\|g')" \
      ${options[@]+"${options[@]}"} | tr -d '\r' >&3 || status=$?
  done
  exit "$status"
fi
cmake --build "$out" -j"$jobs" --target pavolta pavolta-levels pavolta-level-editor pavolta-replay
version=$(sed -n 's/^project(Pavolta VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

# The game's folder, as it is unpacked from the zip or installed: the programs side by side, the
# levels, backdrops, sets and font in data/, where the game finds them from its own folder.
folder=$out/pavolta-windows-$version
rm -rf "$folder"
mkdir -p "$folder/data/fonts"
for program in pavolta pavolta-levels pavolta-level-editor pavolta-replay; do
  "$host-strip" -o "$folder/$program.exe" "$out/game/$program.exe"
done
(cd "$root/build/game" && cp -r nivo*.zor fond*.* sets "$folder/data/")
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$folder/data/fonts/"
cp /usr/share/doc/fonts-dejavu-core/copyright "$folder/data/fonts/LICENCE-DejaVu.txt"
cp "$root/README.md" "$folder/README.md"
cp "$root/LICENSE" "$folder/LICENCE.txt"
# The icon of the Start-menu entry, from the asset generator's own drawing, as Linux's icons are.
for size in 16 32 48 256; do "$root/build/tools/assetgen/assetgen" icon "$size" "$out/icon-$size.png"; done
convert "$out"/icon-{16,32,48,256}.png "$folder/pavolta.ico"
rm -f "$out"/pavolta-windows-*.zip
(cd "$out" && python3 -m zipfile -c "pavolta-windows-$version.zip" "pavolta-windows-$version/")

# The installer: one File line for each file, and the Delete and RMDir lines that take them away.
python3 - "$folder" "$out/installer-files.nsh" "$out/installer-removals.nsh" <<'PYTHON'
import os, sys
folder, files, removals = sys.argv[1:4]
adds, deletes, folders = [], [], []
for here, subfolders, names in sorted(os.walk(folder)):
    subfolders.sort()
    relative = os.path.relpath(here, folder)
    target = "$INSTDIR" if relative == "." else "$INSTDIR\\" + relative.replace("/", "\\")
    adds.append(f'SetOutPath "{target}"')
    if relative != ".":
        folders.append(target)
    for name in sorted(names):
        adds.append(f'File "{os.path.join(here, name)}"')
        deletes.append(f'Delete "{target}\\{name}"')
adds.append('SetOutPath "$INSTDIR"')
deletes += [f'RMDir "{f}"' for f in sorted(folders, key=len, reverse=True)]
open(files, "w").write("\n".join(adds) + "\n")
open(removals, "w").write("\n".join(deletes) + "\n")
PYTHON
rm -f "$out"/pavolta-*-setup.exe
makensis -V2 -DVERSION="$version" -DFOLDER="$folder" -DFILES="$out/installer-files.nsh" \
  -DREMOVALS="$out/installer-removals.nsh" -DOUTFILE="$out/pavolta-$version-setup.exe" \
  "$root/packaging/windows/pavolta.nsi"
echo "Windows game: $out/pavolta-windows-$version.zip and $out/pavolta-$version-setup.exe"

if [ "$mode" = --test ]; then
  exec bash "$root/tests/windows/wine_test.sh" "$out/pavolta-windows-$version.zip" \
    "$out/pavolta-$version-setup.exe" "$root/build" "$root/tests/recordings"
fi
