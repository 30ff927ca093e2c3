#!/usr/bin/env bash
# The level editor in a virtual X display. Starting on a missing file it shows an empty 800 x 600
# level; the mouse places bricks in cells and at a pixel, paints a row by dragging and erases, and
# paints from a stroke's first cell however its press and drag reach the editor; the keys undo and
# redo, save (dump shows the saved level), refuse to save a level the game would refuse, play the
# level in the game and come back on Escape, and ask before closing with changes.
# Usage: editor_window_test.sh GAME_BINARY LEVEL_TOOL. Screenshots are kept in $PAVOLTA_SHOTS.
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
source "$HERE/../support/window/editor_session.sh"
need_tools import convert python3
TOOL=$(realpath "${2:-}")
[ -x "$TOOL" ] || { echo "FAIL: no level tool at ${2:-(none)}"; exit 1; }
session_begin "${1:-}"

# The player's speed setting, which a test play takes with it; its scratch folder goes below WORK.
mkdir -p "$XDG_CONFIG_HOME/pavolta" "$WORK/tmp"
printf '\x14' >"$XDG_CONFIG_HOME/pavolta/vitesse.txt"
export TMPDIR="$WORK/tmp"
editor_begin "$TOOL" "$WORK/mine.zor"
[ "$(window_size "$EDITOR_WINDOW")" = 800x668 ] ||
  fail "the editor window is $(window_size "$EDITOR_WINDOW"), not the 800 x 592 screen with its 76-pixel panel"

# ---- an empty level: nothing but the grid over black, and the resting ball on the paddle
poll 30 dark_at 16 8 || fail "a new level is not empty"
keep_shot "$SHOT" editor-empty

# ---- place: type 1 in cell (0, 0); then type 3 in cell (3, 2) and in cell (1, 1)
click_until 1 10 10 lit_at 16 8
press 3
click_until 1 100 40 lit_at 112 40
click_until 1 50 20 lit_at 48 24
# ---- paint a row by dragging from cell (0, 6) to cell (6, 6)
to_editor
point 10 100
xdotool mousedown 1
poll 20 lit_at 16 104 || fail "the drag did not start painting"
point 200 100
poll 20 lit_at 208 104 || fail "the drag did not reach cell (6, 6)"
xdotool mouseup 1
lit_at 112 104 || fail "the drag left cell (3, 6) out"
# ---- erase cell (1, 1) with the right button
click_until 3 50 20 dark_at 48 24
# ---- Shift + left: a brick drawn at the exact pixel (300, 300)
to_editor
xdotool keydown shift
click_until 1 300 300 lit_at 316 308
xdotool keyup shift
keep_shot "$SHOT" editor-placed

# ---- undo twice (the exact brick, then the erase), redo once (the erase again)
press ctrl+z
poll 20 dark_at 316 308 || fail "Ctrl+Z did not take the exact brick away"
press ctrl+z
poll 20 lit_at 48 24 || fail "the second Ctrl+Z did not bring the erased brick back"
press ctrl+y
poll 20 dark_at 48 24 || fail "Ctrl+Y did not erase the brick again"
lit_at 16 8 || fail "undo and redo lost the first brick"

# ---- save, then dump shows the level
press ctrl+s
poll 20 saved_more_than 0 || fail "Ctrl+S did not save: $(cat "$EDITOR_LOG")"
EXPECTED="# Pavolta level
field 800 600
bricks 32 16
backdrop
origin 4 0
grid
1
.
...3
.
.
.
3333333
end"
DUMPED=$("$TOOL" dump "$LEVEL") || fail "the saved level does not dump"
[ "$DUMPED" = "$EXPECTED" ] || fail "the saved level is not the one drawn:
$DUMPED"
ls -a "$WORK" | grep -q '^\.mine\.zor\.' && fail "the save left its temporary file behind"
echo "placed, painted, erased, undone, redone and saved: dump shows the level"

# ---- what comes between two readings of the pointer, all at once (between_readings)
# The button goes down in cell (6, 10) and the pointer is already in cell (7, 10): the stroke
# paints from its first cell, then on to cell (16, 10).
to_editor
# shellcheck disable=SC2046
between_readings $(at 208 168) mousedown 1 $(at 240 168)
poll 20 lit_at 240 168 || fail "the stroke pressed in cell (6, 10) did not paint cell (7, 10)"
point 528 168
poll 20 lit_at 528 168 || fail "the stroke did not reach cell (16, 10)"
xdotool mouseup 1
for x in 208 304 400 496; do lit_at "$x" 168 || fail "the stroke from cell (6, 10) to (16, 10) left out the cell at x $x"; done
# A stroke in cell (0, 12) is let go, and the next one pressed in cell (4, 12), before the editor
# reads the pointer again: two strokes, nothing painted between them.
point 16 200
xdotool mousedown 1
poll 20 lit_at 16 200 || fail "the press in cell (0, 12) did not paint it"
# shellcheck disable=SC2046
between_readings mouseup 1 $(at 144 200) mousedown 1
poll 20 lit_at 144 200 || fail "the second stroke did not paint cell (4, 12)"
xdotool mouseup 1
for x in 48 80 112; do dark_at "$x" 200 || fail "a release and the next press made one stroke: the cell at x $x is painted"; done
# Two clicks, in cells (0, 14) and (4, 14), both before the editor reads the pointer: both paint.
# shellcheck disable=SC2046
between_readings $(at 16 232) click 1 $(at 144 232) click 1
poll 20 lit_at 144 232 || fail "the second of two quick clicks did not paint cell (4, 14)"
lit_at 16 232 || fail "the first of two quick clicks did not paint cell (0, 14)"
dark_at 80 232 || fail "two quick clicks painted the cells between them"
keep_shot "$SHOT" editor-strokes
echo "strokes: the first cell painted when the press and the drag come together, and a release and a press make two strokes"

# ---- refuse: a 640 x 16 field leaves the screen no row, which the game refuses
cp "$LEVEL" "$WORK/saved.zor"
press ctrl+n
for key in BackSpace BackSpace BackSpace BackSpace 6 4 0 Tab BackSpace BackSpace BackSpace BackSpace 1 6 Return Return Return; do
  press "$key"
done
poll 20 found_window "Éditeur de niveaux Pavolta" || fail "the editor window went away"
shrunk() { [ "$(window_size "$EDITOR_WINDOW")" = 800x77 ] || [ "$(window_size "$EDITOR_WINDOW")" = 640x77 ]; }
poll 20 shrunk || fail "Ctrl+N did not make the 640 x 16 level (window $(window_size "$EDITOR_WINDOW"))"
press ctrl+s
poll 20 refused_more_than 0 || fail "the editor did not refuse to save a level the game refuses"
grep -q "refusé : .*mine.zor" "$EDITOR_LOG" || fail "the refusal is not the game's message naming the file: $(cat "$EDITOR_LOG")"
cmp -s "$LEVEL" "$WORK/saved.zor" || fail "the refused level was written"
keep_shot "$SHOT" editor-refused
press ctrl+z
grown() { [ "$(window_size "$EDITOR_WINDOW")" = 800x668 ]; }
poll 20 grown || fail "Ctrl+Z did not bring the 800 x 600 level back"
poll 20 lit_at 208 104 || fail "the level after undoing Ctrl+N lacks its bricks"
echo "refused: $(grep 'refusé :' "$EDITOR_LOG" | head -1)"

# ---- T: the level in the game, back to the editor on Escape
press t
close_thanks_box
hold_key space
level_in_game() {
  shoot
  geometry
  local sum
  sum=$(convert "$SHOT" -format "%[fx:int(255*(p{$((WIN_X + 208)),$((WIN_Y + 104))}.r+p{$((WIN_X + 208)),$((WIN_Y + 104))}.g+p{$((WIN_X + 208)),$((WIN_Y + 104))}.b)+0.5)]" info:)
  [ "$sum" -ge 250 ]
}
GAME_PID=$EDITOR_PID  # the game is the editor's child; shoot() asks that the editor still runs
poll 30 level_in_game || fail "the game does not show the edited level's row of bricks"
keep_shot "$SHOT" editor-test-play
SCRATCH=$(ls -d "$WORK"/tmp/pavolta-essai-* 2>/dev/null | head -1)
[ -n "$SCRATCH" ] || fail "the test play has no scratch folder below TMPDIR"
cmp -s "$SCRATCH/vitesse.txt" "$XDG_CONFIG_HOME/pavolta/vitesse.txt" || fail "the test play does not have the player's speed"
hold_key Escape
GAME_PID=""
game_window_gone() { ! found_window "Pavolta"; }
poll 30 game_window_gone || fail "Escape did not end the test play"
tested() { grep -q ": partie d'essai finie$" "$EDITOR_LOG"; }
poll 30 tested || fail "the editor did not see the test play end"
editor_running || fail "the editor ended with the test play"
[ -e "$SCRATCH" ] && fail "the test play's scratch folder is left behind"
echo "test play: the level showed in the game, and Escape came back to the editor"

# ---- Shift+B: nothing lies beside the level, so the first of the bundled backdrops
mean_light() { convert "$SHOT" -crop "400x300+$((EX + 200))+$((EY + 150))" -format "%[fx:mean]" info:; }
editor_shot
BLACK_MEAN=$(mean_light)
press shift+b
backdrop_shown() { editor_shot; python3 -c "import sys; sys.exit(0 if $(mean_light) > $BLACK_MEAN + 0.03 else 1)"; }
poll 20 backdrop_shown || fail "Shift+B showed no backdrop (mean light $(mean_light), black $BLACK_MEAN)"
keep_shot "$SHOT" editor-backdrop
saved=$(saves)
press ctrl+s
poll 20 saved_more_than "$saved" || fail "Ctrl+S did not save the backdrop"
FIRST_BUNDLED=$(cd "$(dirname "$TOOL")" && ls fond*.jpg fond*.bmp 2>/dev/null | LC_ALL=C sort | head -1)
"$TOOL" dump "$LEVEL" | grep -qx "backdrop $FIRST_BUNDLED" ||
  fail "the saved level does not name $FIRST_BUNDLED: $("$TOOL" dump "$LEVEL" | grep backdrop)"
echo "Shift+B: the backdrop $FIRST_BUNDLED shown and saved"

# ---- C: a steel brick placed past the right edge is found outside the field and framed in red
press 7
to_editor
xdotool keydown shift
click_until 1 790 200 lit_at 792 205
xdotool keyup shift
press c
checked() { grep -q ': vérifié$' "$EDITOR_LOG"; }
poll 120 checked || fail "C gave no findings"
grep -q ": vérification : hors du terrain : brique de la case [0-9]* (type 7 en 794, 200)" "$EDITOR_LOG" ||
  fail "the check did not find the brick outside the field: $(grep 'vérification :' "$EDITOR_LOG")"
grep -q ": vérification : partie : fini en [0-9]* images" "$EDITOR_LOG" ||
  fail "the check did not say the frames the level took: $(grep 'vérification :' "$EDITOR_LOG")"
red_frame() {
  editor_shot
  local x=$((EX + 789)) y=$((EY + 206))
  [ "$(convert "$SHOT" -format "%[fx:p{$x,$y}.r > 0.8 && p{$x,$y}.g < 0.4 ? 1 : 0]" info:)" = 1 ]
}
poll 20 red_frame || fail "the brick outside the field is not framed in red"
keep_shot "$SHOT" editor-check
press c
echo "C: $(grep -c ': vérification : ' "$EDITOR_LOG") findings, the brick outside the field framed"

# ---- closing with a change asks first; O saves, then the editor ends
click_until 1 10 130 lit_at 16 136
before=$(saves)
press Escape
poll 20 box_shown || fail "Escape with unsaved changes did not ask (no question box over the level)"
keep_shot "$SHOT" editor-close-question
editor_running || fail "Escape closed the editor over unsaved changes"
press o
poll 20 editor_ended || fail "O did not save and close"
[ "$(saves)" -gt "$before" ] || fail "O closed without saving"
[ "$("$TOOL" dump "$LEVEL" | sed -n 15p)" = "#" ] ||
  fail "the brick placed before closing (row 8) is not in the saved level: $("$TOOL" dump "$LEVEL")"
EDITOR_PID=""
echo "closing asked first and saved"
