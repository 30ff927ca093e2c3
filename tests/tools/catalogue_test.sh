#!/usr/bin/env bash
# The French catalogue is whole: msgfmt --check accepts it (every translation keeps its printf
# directives), and every message marked in the tools' code has a French translation, none fuzzy.
# Usage: catalogue_test.sh SOURCE_DIR
set -u
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

msgfmt --check --statistics -o "$work/fr.mo" "$source/po/fr.po" 2>"$work/msgfmt" ||
  fail "msgfmt --check refuses po/fr.po: $(cat "$work/msgfmt")"
grep -q 'untranslated\|fuzzy' "$work/msgfmt" && fail "po/fr.po: $(cat "$work/msgfmt")"
(cd "$source" && find tools -name '*.cpp' -o -name '*.h' | LC_ALL=C sort) >"$work/files"
[ -s "$work/files" ] || fail "no source files found"
(cd "$source" && xgettext --language=C++ --from-code=UTF-8 --keyword=_ --files-from="$work/files" \
  -o "$work/pavolta.pot") || fail "xgettext failed"
count=$(grep -c '^msgid ' "$work/pavolta.pot")
[ "$count" -gt 100 ] || fail "only $count marked messages found"
# msgcmp counts an untranslated or fuzzy entry of fr.po as missing.
msgcmp "$source/po/fr.po" "$work/pavolta.pot" >"$work/msgcmp" 2>&1 || fail "messages without a French translation:
$(cat "$work/msgcmp")"
[ "$failures" -eq 0 ] && echo "PASS: $((count - 1)) marked messages, each translated"
exit $((failures > 0))
