#!/usr/bin/env bash
# The arm64 Debian package beside the amd64 one made from the same sources: the same files with the
# same modes and owners, every file that is not a program byte for byte the same (levels, backdrops,
# icons, manual pages: the arm64 tools made them under the emulator), the same control fields but
# the architecture and the installed size; its programs are arm64 ones, and its replay tool, run
# from the unpacked package with the package's levels, replays every kept recording with the
# figures beside it. lintian (when installed) reports no error.
# Usage: arm64_package_test.sh AMD64_DEB ARM64_DEB RECORDINGS_DIR
# The arm64 programs must run here (qemu-user with its binfmt registration).
set -u
amd64=$1 arm64=$2 recordings=$3
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-arm64-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Mode, owner and name of every entry.
listing() { dpkg-deb -c "$1" | awk '{print $1, $2, $6}' | LC_ALL=C sort; }
diff <(listing "$amd64") <(listing "$arm64") >"$work/listing.diff" ||
  fail "the packages hold different files (< amd64, > arm64):
$(cat "$work/listing.diff")"
echo "files: $(listing "$arm64" | grep -vc '^d') files, the same names, modes and owners in both"

fields() { dpkg-deb -f "$1" | grep -vE '^(Architecture|Installed-Size):'; }
diff <(fields "$amd64") <(fields "$arm64") >"$work/fields.diff" ||
  fail "the control fields differ (< amd64, > arm64):
$(cat "$work/fields.diff")"
[ "$(dpkg-deb -f "$arm64" Architecture)" = arm64 ] || fail "Architecture: $(dpkg-deb -f "$arm64" Architecture)"
echo "control: the same fields but Architecture (arm64) and Installed-Size ($(dpkg-deb -f "$amd64" Installed-Size) and $(dpkg-deb -f "$arm64" Installed-Size) KiB)"

mkdir "$work/amd64" "$work/arm64"
dpkg-deb -x "$amd64" "$work/amd64"
dpkg-deb -x "$arm64" "$work/arm64"
programs=0 same=0
while IFS= read -r file; do
  case $(file -b "$work/arm64/$file") in
    ELF\ 64-bit*ARM\ aarch64*)
      programs=$((programs + 1))
      file -b "$work/amd64/$file" | grep -q '^ELF 64-bit.*x86-64' || fail "$file is no x86-64 program in the amd64 package"
      ;;
    ELF*) fail "$file is no arm64 program: $(file -b "$work/arm64/$file")" ;;
    *)
      cmp -s "$work/amd64/$file" "$work/arm64/$file" || fail "$file differs between the packages"
      same=$((same + 1))
      ;;
  esac
done < <(cd "$work/arm64" && find . -type f | LC_ALL=C sort)
[ "$programs" -ge 5 ] || fail "only $programs arm64 programs"
echo "contents: $programs arm64 programs, $same other files byte for byte the amd64 package's"

count=0
for recording in "$recordings"/*.pavrec; do
  expected=${recording%.pavrec}.figures
  actual=$("$work/arm64/usr/bin/pavolta-replay" "$recording" --frames 1000 --dir "$work/arm64/usr/share/games/pavolta" 2>/dev/null) ||
    fail "the packaged replay tool stopped on $(basename "$recording")"
  [ "$actual" = "$(cat "$expected")" ] || fail "the packaged replay of $(basename "$recording") differs:
$(diff "$expected" <(echo "$actual") | head -20)"
  count=$((count + 1))
done
[ "$count" -ge 1 ] || fail "no recordings in $recordings"
echo "replays: the packaged arm64 replay tool gives the kept figures of $count recordings"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$arm64" >"$work/lintian" 2>&1
  status=$?
  sed 's/^/lintian: /' "$work/lintian"
  [ "$status" -eq 0 ] && ! grep -q '^E:' "$work/lintian" || fail "lintian reports errors (status $status)"
else
  echo "SKIPPED CHECK: lintian is not installed"
fi
echo "PASS"
