#!/usr/bin/env bash
# Levels in links in the level editor: Ctrl+L puts the link of the level edited on the desktop's
# clipboard, the very link the level tool makes of the saved file; in another editor, Ctrl+V on a
# pasted link opens that level, which Ctrl+S then saves byte for byte as the original. A link the
# loader refuses is refused in the status line and changes nothing.
# Usage: editor_link_window_test.sh GAME_BINARY LEVEL_TOOL.
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
source "$HERE/../support/window/editor_session.sh"
need_tools import convert xclip
[ -x "${2:-}" ] || { echo "FAIL: no level tool at ${2:-(none)}"; exit 1; }
session_begin "${1:-}"

cp "$HERE/../../levels/nivo3.txt" "$WORK/tours.txt"
"$2" compile "$WORK/tours.txt" "$WORK/tours.zor" || fail "the level does not compile"
expected=$("$2" link "$WORK/tours.zor")
clipboard() { xclip -selection clipboard -o 2>/dev/null; }
copied() { [ "$(clipboard)" = "$expected" ]; }

editor_begin "$2" "$WORK/tours.zor"
poll 30 lit_at 116 136 || fail "the level's bricks are not drawn"
press ctrl+l
poll 20 copied || fail "Ctrl+L did not put the level's link on the clipboard: '$(clipboard | cut -c1-120)'"
stop_editor
poll 20 editor_ended || fail "the first editor did not end"

# A new, empty level in a second editor: the pasted link brings the level in.
editor_begin "$2" "$WORK/copie.zor"
poll 30 dark_at 116 136 || fail "the new level is not empty"
printf '%s' "$expected" | xclip -selection clipboard
press ctrl+v
poll 30 lit_at 116 136 || fail "Ctrl+V did not open the pasted link's level"
press ctrl+s
poll 20 saved_more_than 0 || fail "Ctrl+S did not save: $(cat "$EDITOR_LOG")"
cmp -s "$WORK/copie.zor" "$WORK/tours.zor" || fail "the level saved from the link is not the original"

# A damaged link: refused, the level stays.
printf '%s' "${expected%?????}" | xclip -selection clipboard
press ctrl+v
editor_shot
keep_shot "$SHOT" editor-link-refused
press ctrl+s
poll 20 saved_more_than 1 || fail "the second Ctrl+S did not save: $(cat "$EDITOR_LOG")"
cmp -s "$WORK/copie.zor" "$WORK/tours.zor" || fail "a damaged link changed the level"
echo "a level copied as a link and opened from it in the editor, byte for byte; a damaged link refused"
