#!/usr/bin/env bash
# What the package says it holds, against what the install puts in it: the Debian package's long
# description, the AppStream metadata (in English and in French) and the game's manual page name
# every program installed in bin/, the level editor, the bundled levels and every level set
# shipped beside them, each with its number of levels.
# Usage: descriptions_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 source=$2
here=$(dirname "$(realpath "$0")")
source "$here/installed_files.sh"
fail() { echo "FAIL: $*"; exit 1; }
command -v man >/dev/null || { echo "SKIP: man is not installed (man-db)"; exit 77; }

config=$build/CPackConfig.cmake
metainfo=$build/packaging/io.github.pavolta.Pavolta.metainfo.xml
page=$build/packaging/pavolta.6
for file in "$config" "$metainfo" "$page"; do
  [ -f "$file" ] || fail "no $file: build the target installable first"
done

# Each text on one line, so a name or a phrase wrapped across lines is still found.
flat() { tr '\n' ' ' | sed 's/\\n/ /g; s/  */ /g'; }
package=$(awk '/^set\(CPACK_PACKAGE_DESCRIPTION "/ {on = 1} on {print} on && /"\)$/ {exit}' "$config" | flat)
english=$(python3 - "$metainfo" <<'EOF'
import sys, xml.etree.ElementTree as tree
lang = '{http://www.w3.org/XML/1998/namespace}lang'
for p in tree.parse(sys.argv[1]).getroot().find('description').findall('p'):
    if p.get(lang) is None: print(p.text)
EOF
)
english=$(flat <<<"$english")
french=$(python3 - "$metainfo" <<'EOF'
import sys, xml.etree.ElementTree as tree
lang = '{http://www.w3.org/XML/1998/namespace}lang'
for p in tree.parse(sys.argv[1]).getroot().find('description').findall('p'):
    if p.get(lang) == 'fr': print(p.text)
EOF
)
french=$(flat <<<"$french")
manual=$(MANWIDTH=200 man -l "$page" 2>/dev/null | col -b | flat)
[ -n "$package" ] && [ -n "$english" ] && [ -n "$french" ] && [ -n "$manual" ] || fail "a description is empty"

names_in() { # names_in TEXT_NAME TEXT WORD...: every word is in the text
  local name=$1 text=$2 word
  shift 2
  for word in "$@"; do
    grep -qiF -- "$word" <<<"$text" || fail "the $name does not mention \"$word\""
  done
}

english_number=(zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen
  fifteen sixteen seventeen eighteen nineteen twenty)
french_number=(zéro un deux trois quatre cinq six sept huit neuf dix onze douze treize quatorze quinze
  seize dix-sept dix-huit dix-neuf vingt)
count_levels() { find "$1" -maxdepth 1 -name 'nivo*.txt' | wc -l; }

# Programs the player runs: everything installed in bin/ and games/.
programs=$(expected_files "$source" | awk -F/ '($1 == "bin" || $1 == "games") && NF == 2 {print $2}')
[ -n "$programs" ] || fail "the install holds no program"
provided=$(grep -o '<binary>[^<]*</binary>' "$metainfo" | sed 's/<[^>]*>//g')
for program in $programs; do
  names_in "package description" "$package" "$program"
  names_in "AppStream description" "$english" "$program"
  names_in "French AppStream description" "$french" "$program"
  names_in "manual page pavolta(6)" "$manual" "$program"
  grep -qx -- "$program" <<<"$provided" || fail "the AppStream metadata does not provide the binary $program"
done
echo "programs named everywhere: $(echo $programs)"

# The level editor is installed out of the way, started by the level tool.
if expected_files "$source" | grep -q 'level-editor$'; then
  names_in "package description" "$package" "level editor"
  names_in "AppStream description" "$english" "level editor"
  names_in "French AppStream description" "$french" "éditeur de niveaux"
  names_in "manual page pavolta(6)" "$manual" "level editor"
  echo "the level editor is named everywhere"
fi

# The bundled levels, then every set shipped beside them, by name and with its number of levels.
bundled=$(count_levels "$source/levels")
names_in "package description" "$package" "${english_number[$bundled]} levels"
names_in "AppStream description" "$english" "${english_number[$bundled]} levels"
names_in "French AppStream description" "$french" "${french_number[$bundled]} niveaux"
names_in "manual page pavolta(6)" "$manual" "${english_number[$bundled]} levels"
sets=0
for set_file in "$source"/levels/*/set.txt; do
  [ -f "$set_file" ] || continue
  folder=$(dirname "$set_file")
  name=$(head -1 "$set_file")
  count=$(count_levels "$folder")
  names_in "package description" "$package" "$name" "${english_number[$count]} short levels"
  names_in "AppStream description" "$english" "$name" "${english_number[$count]} short levels"
  names_in "French AppStream description" "$french" "$name" "${french_number[$count]} niveaux"
  names_in "manual page pavolta(6)" "$manual" "$name" "${english_number[$count]} short levels" \
    "--levels $(basename "$folder")"
  echo "set $name ($count levels, in $(basename "$folder")/) named everywhere"
  sets=$((sets + 1))
done
[ "$sets" -gt 0 ] || fail "no level set found beside the bundled levels"
echo "PASS"
