#!/usr/bin/env bash
# The Debian package: cpack makes pavolta_VERSION_ARCH.deb from the build; its control fields are
# those of a game (section games, priority optional, the project as maintainer), its Depends come
# from the libraries plus the font and fontconfig's configuration and name no build or test tool,
# its files are the install's below /usr, and lintian (when installed) reports no error.
# Usage: package_test.sh BUILD_DIR
set -u
build=$1
here=$(dirname "$(realpath "$0")")
source "$here/installed_files.sh"
fail() { echo "FAIL: $*"; exit 1; }
for tool in dpkg-deb dpkg-shlibdeps cpack; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (dpkg-dev)"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
version=$(awk -F'"' '/^set\(CPACK_PACKAGE_VERSION / {print $2}' "$build/CPackConfig.cmake")
deb=$work/pavolta_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work")"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pavolta ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
grep -q '^The Pavolta project <' <<<"$(field Maintainer)" || fail "Maintainer: $(field Maintainer)"
[ "$(field Description | wc -l)" -ge 4 ] || fail "no long description"
depends=$(field Depends)
echo "Depends: $depends"
for needed in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libjpeg62-turbo libc6 \
  fonts-dejavu-core fontconfig-config; do
  grep -qE "(^|[ ,|])$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed"
done
for tool in -dev gtest cmake xvfb xdotool imagemagick clang lintian appstream desktop-file-utils; do
  ! grep -q -- "$tool" <<<"$depends" || fail "Depends names a build or test tool ($tool)"
done

# The package holds what `cmake --install` puts below the prefix /usr, and nothing else.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\/usr\//, "", $6); print $6}' | LC_ALL=C sort >"$work/in-package"
diff <(expected_files "$here/../..") "$work/in-package" >"$work/diff" ||
  fail "the package's files differ from the install's (< missing, > not expected):
$(cat "$work/diff")"
dpkg-deb -c "$deb" | awk '$2 != "root/root" {print; bad = 1} END {exit bad}' || fail "files not owned by root"
echo "contents: $(wc -l <"$work/in-package") files below /usr, all owned by root"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$work/lintian" 2>&1
  status=$?
  sed 's/^/lintian: /' "$work/lintian"
  [ "$status" -eq 0 ] || fail "lintian reports errors (status $status)"
  ! grep -q '^E:' "$work/lintian" || fail "lintian reports errors"
else
  echo "SKIPPED CHECK: lintian is not installed"
fi
echo "PASS"
