#!/usr/bin/env bash
# The build tree as a new player tries it: the game started from the project's root, where there
# is no level file, plays the levels beside the program (no "dernier nivo" box): the title screen
# shows, Space starts level 1 and Escape ends the game with status 0. The speed file is kept
# beside the program, as when it is started from there, and nothing is written into the root.
# Usage: build_tree_window_test.sh GAME_BINARY SOURCE_DIR
set -u
game=$1 root=$2
here=$(dirname "$(realpath "$0")")
PIXELS="python3 $here/../window/pixels.py"
source "$here/../support/window/game_session.sh"
need_tools Xvfb xdotool xwininfo import convert python3
[ -x "$game" ] || { echo "FAIL: no game program at $game"; exit 1; }
[ ! -e "$root/nivo1.zor" ] || { echo "SKIP: the project's root holds a nivo1.zor"; exit 77; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-build-tree-XXXXXX")
trap session_cleanup EXIT
start_display
private_home
root_before=$(ls -A "$root")

(cd "$root" && exec "$game") >"$WORK/game.log" 2>&1 &
GAME_PID=$!
first_box_is_thanks() {
  found_window "ERREUR" && fail "the game showed an \"ERREUR\" box: it did not find its levels"
  found_window "yeeeeeha !"
}
poll 60 first_box_is_thanks || fail "the thanks box never showed"
close_thanks_box

TITLE_PINK=234,21,154
title_line_count() { $PIXELS colour "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --x 15 --y 20 --w 100 --h 22 --colour $TITLE_PINK; }
lit_in() { $PIXELS lit "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --x "$1" --y "$2" --w "$3" --h "$4"; }
title_shown() { shoot; [ "$(title_line_count)" -ge 25 ]; }
poll 60 title_shown || fail "no title screen (pink pixels: $(title_line_count))"
level_shown() { shoot; [ "$(title_line_count)" -lt 5 ] && [ "$(lit_in 96 144 576 32)" -ge 3000 ]; }
start_play() { hold_key space; poll 2 level_shown; }
poll 30 start_play || fail "Space did not start level 1 (lit: $(lit_in 96 144 576 32))"
keep_shot "$SHOT" build-tree-play
echo "started from the project's root: title screen, then level 1"
end_with_escape

[ "$(ls -A "$root")" = "$root_before" ] || fail "the game wrote into the project's root"
[ -f "$(dirname "$game")/vitesse.txt" ] || fail "no speed file beside the program"
echo "PASS"
