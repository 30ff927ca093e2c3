#!/usr/bin/env bash
# `cmake --install` into a scratch DESTDIR: exactly the files a player's system needs, where the
# desktop expects them; the desktop entry, the AppStream metadata and the manual pages pass their
# validators; the icons are PNG pictures of their size; --version and --help answer from the
# installed tree. The menu entry starts the game by its installed path, whatever the prefix, and
# two installs made at once write nothing but their own folders.
# Usage: install_files_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 source=$2
here=$(dirname "$(realpath "$0")")
source "$here/installed_files.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Two installs at once, one below DESTDIR for /usr and one into a home prefix (with a blank and a
# '%' in its path for the desktop entry's quoting), as parallel tests and cpack make them: each
# writes only into its own folder, and the build tree's packaging folder is only read.
packaging_files() { (cd "$build/packaging" && find . -printf '%P %s %T@\n' | LC_ALL=C sort); }
packaging_before=$(packaging_files)
home_prefix="$work/my home %1/.local"
install_into "$build" "$work/dest" &
usr_install=$!
cmake --install "$build" --prefix "$home_prefix" >"$work/home-install.log" 2>&1 &
home_install=$!
wait "$usr_install" || fail "cmake --install failed"
wait "$home_install" || { cat "$work/home-install.log"; fail "cmake --install --prefix failed"; }
[ "$(packaging_files)" = "$packaging_before" ] ||
  fail "an install wrote into the build tree ($build/packaging):
$(diff <(echo "$packaging_before") <(packaging_files))"
prefix=$work/dest/usr
diff <(expected_files "$source") <(files_below "$prefix") >"$work/diff" ||
  fail "the installed files differ from the expected list (< missing, > not expected):
$(cat "$work/diff")"
echo "installed: $(files_below "$prefix" | wc -l) files, as expected"

id=io.github.pavolta.Pavolta
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) || fail "desktop entry: $out"
  [ -z "$out" ] || fail "desktop entry has warnings: $out"
  echo "desktop entry: valid"
else
  echo "SKIPPED CHECK: desktop-file-validate is not installed (desktop-file-utils)"
fi
# exec_program ENTRY: the program the entry's Exec line starts, its quoting and escapes undone as
# the desktop does.
exec_program() {
  python3 - "$1" <<'PY'
import sys
line = next(l for l in open(sys.argv[1], encoding="utf-8").read().splitlines() if l.startswith("Exec="))
value, i, text = line[5:], 0, ""
while i < len(value):  # the string's own escapes
    if value[i] == "\\" and i + 1 < len(value):
        text += {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(value[i + 1], value[i + 1])
        i += 2
    else:
        text += value[i]
        i += 1
word, i, quoted = "", 0, False
while i < len(text):
    c = text[i]
    if quoted and c == "\\" and i + 1 < len(text):
        word, i = word + text[i + 1], i + 2
        continue
    if c == '"':
        quoted = not quoted
    elif c == " " and not quoted:
        break
    else:
        word += c
    i += 1
print(word.replace("%%", "%"))
PY
}
entry=$prefix/share/applications/$id.desktop
[ "$(grep '^Exec=' "$entry")" = "Exec=/usr/games/pavolta" ] || fail "the entry of a /usr install says $(grep '^Exec=' "$entry")"
# The home prefix's entry names the game there.
home_entry=$home_prefix/share/applications/$id.desktop
[ "$(exec_program "$home_entry")" = "$home_prefix/games/pavolta" ] ||
  fail "the entry of a home install starts \"$(exec_program "$home_entry")\" ($(grep '^Exec=' "$home_entry"))"
[ -x "$(exec_program "$home_entry")" ] || fail "the home install's entry names no program"
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$home_entry" 2>&1) || fail "the home install's desktop entry: $out"
  [ -z "$out" ] || fail "the home install's desktop entry has warnings: $out"
fi
echo "desktop entry: Exec names the installed game ($(grep '^Exec=' "$home_entry"))"

if command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate --no-net --no-color "$prefix/share/metainfo/$id.metainfo.xml" 2>&1) ||
    fail "metainfo: $out"
  echo "metainfo: $(tail -1 <<<"$out")"
else
  echo "SKIPPED CHECK: appstreamcli is not installed (appstream)"
fi
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not give the licence"
grep -q '<content_rating type="oars-1.1"' "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no content rating"
grep -q 'GNU GENERAL PUBLIC LICENSE' "$prefix/share/doc/pavolta/LICENSE" || fail "LICENSE is not the GPL"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$prefix/share/doc/pavolta/copyright" || fail "the copyright file is not machine-readable"

if command -v man >/dev/null; then
  # The default pages are French (NOM), the English ones below en/ (NAME).
  for page in man6/pavolta.6.gz:NOM en/man6/pavolta.6.gz:NAME man1/pavolta-levels.1.gz:NOM man1/pavolta-backdrops.1.gz:NOM \
    man1/pavolta-replay.1.gz:NOM en/man1/pavolta-levels.1.gz:NAME en/man1/pavolta-backdrops.1.gz:NAME \
    en/man1/pavolta-replay.1.gz:NAME; do
    heading=${page#*:} page=${page%:*}
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/$page" 2>&1 >"$work/page.txt")
    [ -z "$warnings" ] || fail "man -l $page warns: $warnings"
    grep -q "^$heading\$" "$work/page.txt" || fail "man -l $page shows no $heading heading"
  done
  grep -q 'TOUCHES DE L.ÉDITEUR' <(LC_ALL=C.UTF-8 man -l "$prefix/share/man/man1/pavolta-levels.1.gz" 2>/dev/null) ||
    fail "pavolta-levels.1 is not the French page"
  grep -q 'EDITOR KEYS' <(LC_ALL=C.UTF-8 man -l "$prefix/share/man/en/man1/pavolta-levels.1.gz" 2>/dev/null) ||
    fail "en/man1/pavolta-levels.1 is not the English page"
  for page in man6/pavolta.6.gz en/man6/pavolta.6.gz; do
    grep -q 'XDG_CONFIG_HOME' <(LC_ALL=C.UTF-8 man -l "$prefix/share/man/$page" 2>/dev/null) ||
      fail "$page does not name the settings folder"
  done
  echo "manual pages: render without warnings"
else
  echo "SKIPPED CHECK: man is not installed (man-db)"
fi

# Each icon is a PNG of its own size (the width and height of the IHDR chunk).
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/$id.png"
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$(head -c 4 "$icon" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "$icon is not a PNG"
  [ "$width x $height" = "$size x $size" ] || fail "$icon is $width x $height"
done
echo "icons: six PNG pictures of their sizes"

# The installed tree answers from where it lies: it was installed for /usr but lives in DESTDIR.
version=$("$prefix/games/pavolta" --version) || fail "--version ended with status $?"
expected=$(grep -m1 -o 'project(Pavolta VERSION [0-9.]*' "$source/CMakeLists.txt" | awk '{print $3}')
[ "$version" = "pavolta $expected" ] || fail "--version printed \"$version\""
help=$(env HOME="$work/home" XDG_CONFIG_HOME= XDG_DATA_HOME= "$prefix/games/pavolta" --help) || fail "--help failed"
grep -qF "$prefix/share/games/pavolta/" <<<"$help" || fail "--help does not name the installed levels: $help"
grep -qF "$work/home/.config/pavolta/vitesse.txt" <<<"$help" || fail "--help does not name the speed file: $help"
grep -qF "$work/home/.local/share/pavolta/" <<<"$help" || fail "--help does not name the player's levels: $help"
"$prefix/games/pavolta" --no-such-option >/dev/null 2>"$work/usage"
status=$?
[ "$status" -eq 2 ] || fail "an unknown argument ended with status $status, not 2"
grep -q 'Utilisation' "$work/usage" || fail "an unknown argument printed no usage on standard error"
[ ! -e "$work/home" ] || fail "answering --help created $(files_below "$work/home")"
# The installed tools find their French catalogue from their own folders, and speak English only
# when asked.
for tool in bin/pavolta-levels bin/pavolta-replay bin/pavolta-backdrops; do
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$prefix/$tool" --help | grep -q '^Utilisation : ' ||
    fail "the installed $tool does not speak French by default"
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8 "$prefix/$tool" --help | grep -q '^usage: ' ||
    fail "the installed $tool does not speak English under an English locale"
done
env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$prefix/libexec/pavolta/pavolta-level-editor" 2>&1 |
  grep -q '^Utilisation : ' || fail "the installed editor does not speak French by default"
echo "tools: French by default, English when asked"
echo "PASS"
