#!/usr/bin/env bash
# The Windows game under wine in a virtual X display, each part in a wine prefix of its own: the
# game unpacked from the zip into a folder named with accents, for a player named "Hélène", shows
# its thanks box, plays level 1 after Space and ends with status 0 on Escape, keeping its speed
# setting in her application data folder and nothing beside the program; its level tool checks and
# renders levels as the Linux tool does and starts its editor, which shows the level; a held title
# frame of a kept recording replayed in its window is the Linux window's, pixel for pixel (the text
# laid out alike); started from a folder of levels it plays them and records the game, which the
# Linux tool replays with the same figures; pavolta-replay.exe replays every kept recording with the
# Linux tool's figures; the installer installs silently, the installed game starts, and the
# uninstaller leaves nothing.
# Usage: wine_test.sh ZIP INSTALLER LINUX_BUILD RECORDINGS_FOLDER. Screenshots are kept in
# $PAVOLTA_SHOTS when it names a folder.
set -u

HERE=$(dirname "$(realpath "$0")")
WINDOW_TESTS=$HERE/../window
source "$HERE/../support/window/game_session.sh"
need_tools Xvfb xdotool xwininfo import convert python3 unzip
ZIP=$(realpath "$1") INSTALLER=$(realpath "$2") LINUX_BUILD=$(realpath "$3") RECORDINGS=$(realpath "$4")
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine)
export WINEDEBUG=-all SDL_AUDIODRIVER=dummy
# Wine names the player's folders after the user.
export USER=Hélène USERNAME=Hélène LOGNAME=Hélène
# A new prefix takes a while to set up, longer still on a loaded machine.
WINE_START_LIMIT=240

WORK=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-wine-XXXXXX")
wine_cleanup() {
  [ -n "${WINEPREFIX:-}" ] && "$WINESERVER" -k 2>/dev/null
  session_cleanup
}
trap wine_cleanup EXIT
start_display
# Wine writes menu entries and icons below the home folder: a scratch one, and no menu entries.
private_home
export WINEDLLOVERRIDES="winemenubuilder.exe=d"

# new_prefix NAME: a wine prefix of its own, made ready before anything is timed against it.
new_prefix() {
  [ -n "${WINEPREFIX:-}" ] && "$WINESERVER" -k 2>/dev/null
  export WINEPREFIX="$WORK/prefix-$1"
  timeout "$WINE_START_LIMIT" "$WINE" wineboot -i >"$WORK/wineboot-$1.log" 2>&1 ||
    fail "wine could not set up a prefix: $(tail -5 "$WORK/wineboot-$1.log")"
  APPDATA_UNIX="$WINEPREFIX/drive_c/users/$USER/AppData"
  [ -d "$APPDATA_UNIX" ] || fail "no AppData folder for $USER in the prefix"
}
# windows_path UNIX_PATH: the same file as a Windows program names it (wine's Z: drive is /).
windows_path() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

# launch_windows_game FOLDER PROGRAM [ARGUMENT...]: the program run by wine in that folder.
launch_windows_game() {
  local folder=$1
  shift
  (cd "$folder" && exec "$WINE" "$@") >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
}

# The bricks of level 1: its row of green bricks across the middle of the top.
bricks_shown() {
  shoot
  [ "$(python3 "$WINDOW_TESTS/pixels.py" colour "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --x 200 --y 140 --w 400 \
    --h 30 --colour 171,212,53)" -ge 2000 ]
}
paddle_shown() {
  shoot
  read -r PADDLE_RUN PADDLE_X < <(python3 "$WINDOW_TESTS/find_objects.py" paddle "$SHOT" --origin "$ORIGIN" \
    --scale "$SCALE" --y 546 --h 16)
  [ "$PADDLE_RUN" -ge 36 ]
}

# play_level_one NAME: the thanks box, looked at; the title; Space, then level 1 with its paddle and bricks.
play_level_one() {
  poll "$WINE_START_LIMIT" found_window "yeeeeeha !" || fail "no thanks box"
  SHOT="$WORK/box.png"
  import -window root "$SHOT" 2>/dev/null
  keep_shot "$SHOT" "wine-$1-thanks-box"
  close_thanks_box
  leave_title || fail "Space did not leave the title screen"
  poll 60 paddle_shown || fail "no paddle after Space (${PADDLE_RUN:-?} wide)"
  poll 30 bricks_shown || fail "no bricks of level 1 after Space"
  keep_shot "$SHOT" "wine-$1-level1"
}

# ---- the zip, unpacked into a folder named with accents, for a player named with accents
new_prefix zip
UNPACKED="$WORK/Jeux de Hélène"
mkdir -p "$UNPACKED"
unzip -q "$ZIP" -d "$UNPACKED" || fail "the zip does not unpack"
GAME_FOLDER=$(find "$UNPACKED" -mindepth 1 -maxdepth 1 -type d | head -1)
[ -f "$GAME_FOLDER/pavolta.exe" ] || fail "no pavolta.exe at the top of the zip's folder"
(cd "$GAME_FOLDER" && find . | sort) >"$WORK/unpacked.list"
# Started from elsewhere, as a double click in Explorer does not.
mkdir -p "$WORK/elsewhere"
launch_windows_game "$WORK/elsewhere" "$(windows_path "$GAME_FOLDER/pavolta.exe")"
play_level_one zip
end_with_escape
echo "zip: the thanks box, level 1 and Escape with status 0"
[ -f "$APPDATA_UNIX/Roaming/pavolta/vitesse.txt" ] ||
  fail "no speed setting in the player's application data folder: $(find "$APPDATA_UNIX/Roaming" | head)"
(cd "$GAME_FOLDER" && find . | sort) | diff "$WORK/unpacked.list" - >"$WORK/beside.diff" ||
  fail "the game wrote beside its program: $(cat "$WORK/beside.diff")"
[ -z "$(ls -A "$WORK/elsewhere")" ] || fail "the game wrote into the folder it was started from"
echo "zip: settings in $(windows_path "$APPDATA_UNIX/Roaming/pavolta") of Hélène, nothing beside the program"

# ---- the level tool checks and renders a bundled level as the Linux tool does, its backdrop found
for level in nivo1 nivo2; do
  (cd "$GAME_FOLDER" && "$WINE" pavolta-levels.exe check "data/$level.zor") 2>&1 | tr -d '\r' >"$WORK/$level.check.wine"
  # The Windows tools have no catalogue and speak the words as written: the Linux tool is asked for those.
  (cd "$GAME_FOLDER" && LANGUAGE=en LC_ALL=en_US.UTF-8 "$LINUX_BUILD/game/pavolta-levels" check "data/$level.zor") \
    >"$WORK/$level.check.linux" 2>&1
  diff "$WORK/$level.check.linux" "$WORK/$level.check.wine" >"$WORK/check.diff" ||
    fail "pavolta-levels.exe checks $level.zor otherwise: $(head -20 "$WORK/check.diff")"
  (cd "$GAME_FOLDER" && "$WINE" pavolta-levels.exe render "data/$level.zor" "$(windows_path "$WORK/$level.wine.png")")
  (cd "$GAME_FOLDER" && "$LINUX_BUILD/game/pavolta-levels" render "data/$level.zor" "$WORK/$level.linux.png")
  cmp -s "$WORK/$level.linux.png" "$WORK/$level.wine.png" || fail "pavolta-levels.exe renders $level.zor otherwise"
done
echo "levels: pavolta-levels.exe checks and renders nivo1.zor and nivo2.zor byte for byte as on Linux"
# pavolta-levels.exe edit hands over to the editor beside it, which opens its window on the level.
mkdir -p "$WORK/edit"
cp "$GAME_FOLDER/data/nivo1.zor" "$WORK/edit/"
launch_windows_game "$GAME_FOLDER" pavolta-levels.exe edit "$(windows_path "$WORK/edit/nivo1.zor")"
poll "$WINE_START_LIMIT" found_window "Éditeur de niveaux Pavolta" || fail "pavolta-levels.exe edit opened no editor"
# Its window shows the level: the green bricks of its top row.
editor_drawn() {
  SHOT="$WORK/editor.png"
  import -window root "$SHOT" 2>/dev/null || return 1
  [ "$(convert "$SHOT" -fill white -fuzz 8% -opaque 'rgb(171,212,53)' -fill black +opaque white -colorspace gray \
    -format '%[fx:round(mean * w * h) >= 1000]' info:)" = "1" ]
}
poll "$WINE_START_LIMIT" editor_drawn || fail "the editor's window does not show the level: $(tail -3 "$WORK/game.log")"
keep_shot "$SHOT" wine-editor
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=""
"$WINESERVER" -k 2>/dev/null
echo "levels: pavolta-levels.exe edit opens the level editor"

# ---- a held title frame of a kept recording replayed in the window is the Linux window's, pixel
# for pixel: the same pictures, stars and text, laid out by the same HarfBuzz
new_prefix hold
HELD=30 # frames into the title, whose stars never stand still
# window_picture NAME: the game window's picture, once it has stood still for two seconds, into $WORK/NAME.png.
window_picture() {
  poll "$WINE_START_LIMIT" found_window "Pavolta - " || fail "no window replaying the recorded game"
  GAME_WINDOW=$WINDOW
  held_still() {
    shoot
    convert "$SHOT" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$WORK/$1.png"
    [ -f "$WORK/$1.before.png" ] && [ "$(compare -metric AE "$WORK/$1.before.png" "$WORK/$1.png" null: 2>&1)" = 0 ]
    local still=$?
    cp "$WORK/$1.png" "$WORK/$1.before.png"
    # longer than the thanks box, which a replay shows for a moment over a frame of its own
    sleep 2
    return "$still"
  }
  poll 60 held_still "$1" || fail "the replay in the window did not hold frame $HELD"
  keep_shot "$WORK/$1.png" "$1"
}
# The recording's levels are those of the game's folder, where it was recorded; a replay writes nothing.
(cd "$LINUX_BUILD/game" && PAVOLTA_HOLD_FRAME=$HELD exec "$LINUX_BUILD/game/pavolta" --replay \
  "$RECORDINGS/window-nivo1.pavrec") >"$WORK/game.log" 2>&1 &
GAME_PID=$!
window_picture linux-held-frame
kill -CONT "$GAME_PID"
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
window_gone() { ! found_window "Pavolta - "; }
poll 30 window_gone || fail "the Linux game's window stays after it ended"
PAVOLTA_HOLD_FRAME=$HELD launch_windows_game "$LINUX_BUILD/game" "$(windows_path "$GAME_FOLDER/pavolta.exe")" \
  --replay "$(windows_path "$RECORDINGS/window-nivo1.pavrec")"
window_picture wine-held-frame
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=""
differing=$(compare -metric AE "$WORK/linux-held-frame.png" "$WORK/wine-held-frame.png" null: 2>&1)
[ "$differing" = 0 ] || fail "frame $HELD of the recorded game differs in $differing pixels from the Linux window's"
echo "hold: frame $HELD of window-nivo1.pavrec, title text included, is the Linux window's pixel for pixel"

# ---- started from a folder of levels it plays that folder, and a game recorded there replays on Linux
new_prefix record
LEVELS="$WORK/niveaux é"
mkdir -p "$LEVELS"
cp "$GAME_FOLDER"/data/nivo1.zor "$GAME_FOLDER"/data/fond1.* "$LEVELS/"
RECORDING="$LEVELS/partie-à-rejouer.pavrec"
launch_windows_game "$LEVELS" "$(windows_path "$GAME_FOLDER/pavolta.exe")" --record "$(windows_path "$RECORDING")"
play_level_one record
end_with_escape
[ -f "$LEVELS/vitesse.txt" ] || fail "started from a folder of levels, the game did not keep its speed setting there"
[ -f "$RECORDING" ] || fail "no recording under the name given on the command line: $(ls "$LEVELS")"
"$LINUX_BUILD/game/pavolta-replay" "$RECORDING" --frames 100 >"$WORK/linux.figures" 2>"$WORK/linux.err" ||
  fail "the Linux tool does not replay the game recorded under wine: $(cat "$WORK/linux.err")"
(cd "$LEVELS" && "$WINE" "$(windows_path "$GAME_FOLDER/pavolta-replay.exe")" "$(windows_path "$RECORDING")" \
  --frames 100) 2>"$WORK/wine.err" | tr -d '\r' >"$WORK/wine.figures"
diff "$WORK/linux.figures" "$WORK/wine.figures" >"$WORK/figures.diff" ||
  fail "the game recorded under wine replays differently on Linux: $(head -20 "$WORK/figures.diff")"
grep -q '^level 1 (nivo1.zor): ' "$WORK/linux.figures" || fail "the recorded game did not reach level 1"
echo "record: the folder's levels played, the game recorded under wine replays on Linux: $(tail -1 "$WORK/linux.figures")"

# ---- every kept recording replays under wine with the Linux tool's figures and digests
new_prefix replay
for recording in "$RECORDINGS"/*.pavrec; do
  name=$(basename "$recording")
  "$LINUX_BUILD/game/pavolta-replay" "$recording" --frames 1000 --dir "$LINUX_BUILD/game" >"$WORK/$name.linux" 2>/dev/null
  linux_status=$?
  "$WINE" "$(windows_path "$GAME_FOLDER/pavolta-replay.exe")" "$(windows_path "$recording")" --frames 1000 \
    --dir "$(windows_path "$LINUX_BUILD/game")" 2>/dev/null | tr -d '\r' >"$WORK/$name.wine"
  wine_status=${PIPESTATUS[0]}
  [ -s "$WORK/$name.linux" ] || fail "the Linux tool printed nothing for $name"
  [ "$linux_status" = "$wine_status" ] || fail "$name: status $wine_status under wine, $linux_status on Linux"
  diff "$WORK/$name.linux" "$WORK/$name.wine" >"$WORK/$name.diff" ||
    fail "$name replays differently under wine: $(head -20 "$WORK/$name.diff")"
  echo "replay $name: $(wc -l <"$WORK/$name.wine") lines alike, $(tail -1 "$WORK/$name.wine")"
done

# ---- the installer, silent, for this user; the installed game starts; the uninstaller leaves nothing
new_prefix install
before="$WORK/prefix-before.list"
snapshot() { (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | grep -v -e '/Temp' -e '/INetCache' | sort); }
snapshot >"$before"
"$WINE" "$INSTALLER" /S >"$WORK/install.log" 2>&1 || fail "the installer failed: $(cat "$WORK/install.log")"
INSTALLED="$APPDATA_UNIX/Local/Programs/Pavolta"
SHORTCUT="$APPDATA_UNIX/Roaming/Microsoft/Windows/Start Menu/Programs/Pavolta.lnk"
installed() { [ -f "$INSTALLED/pavolta.exe" ] && [ -f "$INSTALLED/uninstall.exe" ] && [ -f "$SHORTCUT" ]; }
poll 120 installed || fail "nothing installed in $INSTALLED with its Start-menu entry: $(snapshot | diff "$before" - | head)"
for file in pavolta-levels.exe pavolta-level-editor.exe pavolta-replay.exe pavolta.ico data/nivo1.zor \
  data/fonts/DejaVuSans.ttf data/sets/eclair/nivo1.zor; do
  [ -f "$INSTALLED/$file" ] || fail "the installer did not install $file"
done
registered() { "$WINE" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pavolta' 2>/dev/null | tr -d '\r'; }
registered | grep -q 'UninstallString' || fail "the installed game is not listed for removal"
# Started in its own folder, as its Start-menu entry starts it.
launch_windows_game "$INSTALLED" pavolta.exe
play_level_one installed
end_with_escape
echo "install: installed in $(windows_path "$INSTALLED") with its Start-menu entry; the installed game plays"
# The settings the game wrote are the player's, not the installer's: they stay.
rm -rf "$APPDATA_UNIX/Roaming/pavolta"
# The uninstaller copies itself away and lets the folder go, so its end is waited for on the disk.
"$WINE" "$(windows_path "$INSTALLED/uninstall.exe")" /S >"$WORK/uninstall.log" 2>&1 ||
  fail "the uninstaller failed: $(cat "$WORK/uninstall.log")"
left_as_before() { snapshot | diff "$before" - >"$WORK/left.diff"; }
poll 120 left_as_before || fail "the uninstaller left: $(head -20 "$WORK/left.diff")"
registered | grep -q 'UninstallString' && fail "the uninstaller left the game listed for removal"
echo "uninstall: nothing left of the game"
echo "PASS"
