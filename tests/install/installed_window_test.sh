#!/usr/bin/env bash
# The installed game as a player gets it, under a virtual display: installed into a scratch
# DESTDIR and started from an unrelated empty folder, it shows the title screen (no box), Space
# starts the bundled level 1, Page Up stores the speed in the private XDG_CONFIG_HOME and nowhere
# else, and Escape ends it with status 0. Then a level of the player's own, compiled with the
# installed level tool into XDG_DATA_HOME/pavolta/nivo1.zor, is the one played.
# Usage: installed_window_test.sh BUILD_DIR. Screenshots are kept in $PAVOLTA_SHOTS when set.
set -u
build=$1
here=$(dirname "$(realpath "$0")")
PIXELS="python3 $here/../window/pixels.py"
source "$here/../support/window/game_session.sh"
source "$here/installed_files.sh"
need_tools Xvfb xdotool xwininfo import convert python3

WORK=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-installed-XXXXXX")
trap session_cleanup EXIT
install_into "$build" "$WORK/dest" || fail "cmake --install failed"
prefix=$WORK/dest/usr
start_display
private_home
START=$WORK/start
mkdir -p "$START"
tree_before=$(cd "$WORK/dest" && find . -printf '%P %s %T@ %m\n' | LC_ALL=C sort)

# launch_installed: the installed game, started from the empty folder.
launch_installed() {
  (cd "$START" && exec "$prefix/games/pavolta") >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
}

# The first box must be the thanks box: a level box here means the levels were not found.
first_box_is_thanks() {
  found_window "ERREUR" && fail "the game showed an \"ERREUR\" box instead of starting"
  found_window "yeeeeeha !"
}

TITLE_PINK=234,21,154
title_line_count() { $PIXELS colour "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --x 15 --y 20 --w 100 --h 22 --colour $TITLE_PINK; }
lit_in() { $PIXELS lit "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --x "$1" --y "$2" --w "$3" --h "$4"; }

# ---- the bundled game
launch_installed
poll 60 first_box_is_thanks || fail "the thanks box never showed"
close_thanks_box
size=$(window_size "$GAME_WINDOW")
[ "$size" = "800x592" ] || fail "the window is $size, not the bundled level 1's 800x592"
title_shown() { shoot; [ "$(title_line_count)" -ge 25 ]; }
poll 60 title_shown || fail "no title screen (pink pixels: $(title_line_count))"
keep_shot "$SHOT" installed-title
echo "title screen shown by the installed game"

# Level 1 of the bundled set has its rows of bricks at y = 144 and 160.
bundled_level_shown() { shoot; [ "$(title_line_count)" -lt 5 ] && [ "$(lit_in 96 144 576 32)" -ge 3000 ]; }
start_play() { hold_key space; poll 2 bundled_level_shown; }
poll 30 start_play || fail "Space did not start the bundled level 1 (lit: $(lit_in 96 144 576 32))"
keep_shot "$SHOT" installed-play
echo "Space: the bundled level 1 is played"

speed_file=$XDG_CONFIG_HOME/pavolta/vitesse.txt
[ -f "$speed_file" ] || fail "no $speed_file at start-up"
speed_is_slower() { [ "$(od -An -tu1 -N1 "$speed_file" | tr -d ' ')" -ge 1 ] 2>/dev/null; }
slow_down() { hold_key Prior; poll 2 speed_is_slower; }
poll 20 slow_down || fail "Page Up did not write $speed_file"
echo "Page Up: $speed_file holds $(od -An -tu1 -N1 "$speed_file" | tr -d ' ')"
end_with_escape

[ -z "$(ls -A "$START")" ] || fail "the game wrote into the folder it was started from: $(ls -A "$START")"
tree_after=$(cd "$WORK/dest" && find . -printf '%P %s %T@ %m\n' | LC_ALL=C sort)
[ "$tree_before" = "$tree_after" ] || fail "the installed tree changed: $(diff <(echo "$tree_before") <(echo "$tree_after"))"
written=$(cd "$HOME" && find . -type f -not -path './.cache/*' -printf '%P\n' | LC_ALL=C sort)
[ "$written" = ".config/pavolta/vitesse.txt" ] || fail "the game wrote into the home folder: $written"
echo "only $speed_file was written"

# ---- a level of the player's own replaces level 1: a 640 x 480 field with one row at y = 200
mkdir -p "$XDG_DATA_HOME/pavolta"
cat >"$WORK/mine.txt" <<'LEVEL'
field 640 480
bricks 32 16
backdrop
origin 0 200
grid
33333333333333333333
end
LEVEL
"$prefix/bin/pavolta-levels" compile "$WORK/mine.txt" "$XDG_DATA_HOME/pavolta/nivo1.zor" ||
  fail "the installed level tool did not compile the level"
launch_installed
poll 60 first_box_is_thanks || fail "the thanks box never showed with the player's level"
close_thanks_box
size=$(window_size "$GAME_WINDOW")
[ "$size" = "640x464" ] || fail "the window is $size, not the player's level's 640x464"
players_level_shown() {
  shoot
  SCALE="$(python3 -c "print($WIN_W / 640, $WIN_H / 464, sep=',')")"
  [ "$(lit_in 8 200 620 16)" -ge 4000 ] && [ "$(lit_in 96 144 500 32)" -lt 200 ]
}
play_mine() { hold_key space; poll 2 players_level_shown; }
poll 30 play_mine || fail "the player's bricks are not shown (row: $(lit_in 8 200 620 16), level 1's rows: $(lit_in 96 144 500 32))"
keep_shot "$SHOT" installed-players-level
echo "the player's own level 1 is played: its row of bricks at y = 200 is lit ($(lit_in 8 200 620 16) pixels)"
end_with_escape

# ---- a folder of copies of the bundled level 1 and its backdrop: the backdrop is the copy beside it
COPIES=$WORK/copies
mkdir -p "$COPIES"
cp "$prefix/share/games/pavolta/nivo1.zor" "$prefix/share/games/pavolta/fond1.jpg" "$COPIES/"
(cd "$COPIES" && exec "$prefix/games/pavolta") >"$WORK/game.log" 2>&1 &
GAME_PID=$!
poll 60 first_box_is_thanks || fail "the thanks box never showed in the folder of copies"
close_thanks_box
# fond1.jpg is a dark nebula: above the bricks almost every pixel of it is faintly lit, where a
# black field shows only its stars.
faint_in() { $PIXELS lit "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --threshold 20 --x "$1" --y "$2" --w "$3" --h "$4"; }
copies_shown() { shoot; [ "$(faint_in 0 40 800 90)" -ge 30000 ] && [ "$(lit_in 96 144 576 32)" -ge 3000 ]; }
play_copies() { hold_key space; poll 2 copies_shown; }
poll 30 play_copies || fail "no backdrop behind the copied level 1 (faintly lit above the bricks: $(faint_in 0 40 800 90) of 72000)"
keep_shot "$SHOT" installed-copies
echo "the copied level 1 is played over its backdrop: $(faint_in 0 40 800 90) of 72000 pixels above the bricks are lit"
end_with_escape
echo "PASS"
