#!/usr/bin/env bash
# Builds Pavolta for 64-bit ARM Linux (arm64) with Debian's cross compiler into build-arm64/, and
# makes the Debian package pavolta_VERSION_arm64.deb there. Installs what is missing: the cross
# compiler, qemu-user (which runs the arm64 programs here: the asset generator and the level tool
# during the build, the tests after it) and Debian's arm64 libraries. To install those, this
# script adds arm64 to the machine's dpkg architectures (dpkg --add-architecture arm64), so apt
# then also fetches the arm64 package lists.
#   bash scripts/arm64.sh               build the game, its tools and levels, and the package
#   bash scripts/arm64.sh --test        the same, then the tests under qemu-user: the unit tests
#                                       that need no display, every kept recording replayed against
#                                       its figures, and the package against the amd64 one
#   bash scripts/arm64.sh --replay FILE...  prints what the arm64 pavolta-replay prints for each
# For the tests the script also registers qemu-aarch64 with the kernel's binfmt_misc, so that
# arm64 programs start as any other.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-build}
out=$root/build-arm64
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
arch_libraries=(libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libjpeg62-turbo-dev zlib1g-dev libfontconfig-dev
  libpng-dev libgtest-dev)

install_packages() {
  bash "$root/scripts/install-deps.sh"
  local missing=() p
  for p in g++-aarch64-linux-gnu qemu-user qemu-user-binfmt "${arch_libraries[@]/%/:arm64}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local run=()
  [ "$(id -u)" -eq 0 ] || run=(sudo)
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "Adding arm64 to the machine's package architectures (dpkg --add-architecture arm64)"
    "${run[@]}" dpkg --add-architecture arm64
  fi
  echo "Installing: ${missing[*]}"
  local apt=("${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900)
  "${apt[@]}" update -q
  # --no-remove: an arm64 library that could not stand beside its amd64 twin stops the install
  # instead of taking the amd64 one away.
  "${apt[@]}" install -y -q --no-install-recommends --no-remove "${missing[@]}"
}

# The arm64 programs, run here by qemu-user: the loader and libraries come from the arm64 packages.
emulator=(qemu-aarch64)

configure() {
  mkdir -p "$out"
  cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/scripts/arm64-toolchain.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(IFS=';'; echo "${emulator[*]}")" >"$out/configure.log" 2>&1 ||
    { cat "$out/configure.log"; exit 1; }
}

build() {
  local targets=() target
  for target in "$@"; do targets+=(--target "$target"); done
  cmake --build "$out" -j"$jobs" "${targets[@]}"
}

# Makes pavolta_VERSION_arm64.deb in the build folder; prints its path.
package() {
  local version deb
  version=$(sed -n 's/^project(Pavolta VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
  deb=$out/pavolta_${version}_arm64.deb
  rm -f "$deb"
  (cd "$out" && cpack -G DEB >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; exit 1; }
  [ -f "$deb" ] || { echo "cpack made no $(basename "$deb")" >&2; exit 1; }
  echo "$deb"
}

# The tests start the arm64 tools as any program (the level tool's tests run it, the recordings'
# script runs the replay tool), so the kernel is told to hand arm64 programs to qemu, as
# qemu-user-binfmt does on a Debian machine that runs systemd.
register_emulator() {
  local misc=/proc/sys/fs/binfmt_misc
  [ -f "$misc/qemu-aarch64" ] && return 0
  local run=()
  [ "$(id -u)" -eq 0 ] || run=(sudo)
  echo "Registering qemu-aarch64 for arm64 programs (binfmt_misc)"
  [ -f "$misc/register" ] || "${run[@]}" mount -t binfmt_misc binfmt_misc "$misc"
  "${run[@]}" sh -c "cat /usr/lib/binfmt.d/qemu-aarch64.conf > $misc/register"
}

if [ "$mode" = --replay ]; then
  shift
  install_packages >&2
  configure >&2
  build pavolta-replay bundled_levels >&2
  for file in "$@"; do
    "${emulator[@]}" "$out/game/pavolta-replay" "$file" --dir "$out/game"
  done
  exit 0
fi

install_packages
configure
build
deb=$(package)
echo "arm64 package: $deb ($(stat -c %s "$deb") bytes)"
[ "$mode" = --test ] || exit 0

register_emulator
status=0
# Every test but those of a window, of the installed game and of the source's formatting (the
# x86-64 ctest runs those), each program run by qemu.
(cd "$out" && ctest --output-on-failure -j"$jobs" \
  -E '^(window_.*|no_display|install_files|package_deb|clang_format|fuzz_.*)$') || status=$?
# The package beside the amd64 one, made from the x86-64 build of the same sources.
bash "$root/scripts/build.sh" installable
amd64_dir=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-amd64-package-XXXXXX")
trap 'rm -rf "$amd64_dir"' EXIT
(cd "$root/build" && cpack -G DEB -B "$amd64_dir" >"$amd64_dir/cpack.log" 2>&1) || { cat "$amd64_dir/cpack.log"; exit 1; }
bash "$root/tests/install/arm64_package_test.sh" "$amd64_dir/$(basename "${deb/_arm64/_amd64}")" "$deb" \
  "$root/tests/recordings" || status=$?
exit "$status"
