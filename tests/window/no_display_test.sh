#!/usr/bin/env bash
# Started where there is no display (DISPLAY and WAYLAND_DISPLAY unset, as over ssh), the game
# says its keyboard message and its title on standard error and ends with status 0, whether or
# not zenity is installed (SDL would hand the box to zenity, which cannot show it either).
# Usage: no_display_test.sh GAME_BINARY
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
GAME=$(realpath "${1:-}")
[ -x "$GAME" ] || { echo "FAIL: no game program at ${1:-(none)}"; exit 1; }
need_tools zenity
WORK=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-nodisplay-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
private_home
mkdir -p "$WORK/game" "$WORK/no-zenity"
cp "$GAME" "$WORK/game/pavolta"

# start PATH_FOR_THE_GAME: the game without a display, its status and what it said.
start() {
  STATUS=0
  (cd "$WORK/game" && exec timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY PATH="$1" ./pavolta) \
    >"$WORK/out.log" 2>"$WORK/err.log" || STATUS=$?
}
WANTED=(" AIE !!" "désolé je ne peux pas initialiser le clavier" " vous ne pourrez utiliser ce jeux")
for case in "with zenity:$PATH" "without zenity:$WORK/no-zenity"; do
  name=${case%%:*}
  start "${case#*:}"
  [ "$STATUS" -eq 0 ] || fail "$name: status $STATUS ($(cat "$WORK/err.log"))"
  for line in "${WANTED[@]}"; do
    grep -qxF -- "$line" "$WORK/err.log" || fail "$name: \"$line\" is not on standard error: [$(cat "$WORK/err.log")]"
  done
  echo "$name: status 0, the title and the keyboard message on standard error"
done
echo "PASS"
