#!/usr/bin/env bash
# The level editor and backdrop names: a level naming a file outside its folder opens with no
# backdrop and the game's reason said; a level whose backdrop lies in a folder below it shows it,
# and its test play in the game shows it too (the game's scratch copy takes it from beside itself).
# Usage: editor_backdrop_window_test.sh GAME_BINARY LEVEL_TOOL. Screenshots are kept in $PAVOLTA_SHOTS.
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
source "$HERE/../support/window/editor_session.sh"
need_tools import convert python3
TOOL=$(realpath "${2:-}")
[ -x "$TOOL" ] || { echo "FAIL: no level tool at ${2:-(none)}"; exit 1; }
session_begin "${1:-}"
mkdir -p "$WORK/tmp" "$WORK/outside/set" "$WORK/below/fonds"
export TMPDIR="$WORK/tmp"

# A level naming BACKDROP: compiled with a plain name, which then gives way to BACKDROP on the
# level's last line (the tool itself would not write a name leading out of the folder).
level_naming() {
  printf 'field 800 600\nbricks 32 16\nbackdrop fond.bmp\norigin 16 32\ngrid\n.......1\nend\n' >"$WORK/level.txt"
  "$TOOL" compile "$WORK/level.txt" "$2" || fail "the level does not compile"
  truncate -s -10 "$2"
  printf '%s\r\n' "$1" >>"$2"
}
convert -size 800x600 xc:'#d0d0d0' BMP3:"$WORK/outside/secret.bmp"
convert -size 800x600 xc:'#d0d0d0' BMP3:"$WORK/below/fonds/clair.bmp"

# ---- a name above the level's folder: no backdrop, and the game's words
level_naming "../secret.bmp" "$WORK/outside/set/nivo1.zor"
editor_begin "$TOOL" "$WORK/outside/set/nivo1.zor"
said() { grep -qF "nivo1.zor: le fond ../secret.bmp n'est pas dans le dossier du niveau, il est laissé de côté" "$EDITOR_LOG"; }
poll 20 said || fail "the editor does not say why the backdrop is left aside: $(cat "$EDITOR_LOG")"
poll 30 lit_at 240 36 || fail "the level's brick is not drawn"
editor_shot
[ "$(brightness 400 300)" -le 120 ] || fail "the backdrop outside the level's folder is drawn"
keep_shot "$SHOT" editor-backdrop-outside
stop_editor
wait "$EDITOR_PID" 2>/dev/null
echo "outside: no backdrop, the reason said"

# ---- a backdrop in a folder below the level: drawn, and in the test play too
level_naming "fonds/clair.bmp" "$WORK/below/nivo1.zor"
editor_begin "$TOOL" "$WORK/below/nivo1.zor"
backdrop_drawn() { editor_shot; [ "$(brightness 400 300)" -ge 500 ]; }
poll 30 backdrop_drawn || fail "the backdrop below the level's folder is not drawn"
press t
close_thanks_box
hold_key space
backdrop_in_game() {
  shoot
  geometry
  local sum
  sum=$(convert "$SHOT" -format "%[fx:int(255*(p{$((WIN_X + 400)),$((WIN_Y + 300))}.r+p{$((WIN_X + 400)),$((WIN_Y + 300))}.g+p{$((WIN_X + 400)),$((WIN_Y + 300))}.b)+0.5)]" info:)
  [ "$sum" -ge 500 ]
}
GAME_PID=$EDITOR_PID  # the game is the editor's child; shoot() asks that the editor still runs
poll 30 backdrop_in_game || fail "the test play does not show the level's backdrop"
keep_shot "$SHOT" editor-backdrop-test-play
hold_key Escape
GAME_PID=""
echo "below: the backdrop drawn in the editor and in its test play"
