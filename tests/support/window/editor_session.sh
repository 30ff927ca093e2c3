# The level editor in the virtual display of game_session.sh: started on a level, found, looked
# at and driven. Source it after game_session.sh and session_begin, then call editor_begin.
#
# editor_begin LEVEL_TOOL LEVEL_FILE: the editor runs (EDITOR_PID, EDITOR_WINDOW, its standard
# output in EDITOR_LOG) and its window is found.
editor_begin() {
  TOOL=$(realpath "$1")
  LEVEL=$2
  EDITOR_LOG="$WORK/editor.log"
  "$TOOL" edit "$LEVEL" >"$EDITOR_LOG" 2>&1 &
  EDITOR_PID=$!
  trap 'stop_editor; session_cleanup' EXIT
  poll 60 found_window "Éditeur de niveaux Pavolta" || fail "no editor window: $(cat "$EDITOR_LOG")"
  EDITOR_WINDOW=$WINDOW
}

editor_running() { kill -0 "$EDITOR_PID" 2>/dev/null; }
editor_ended() { ! editor_running; }
# An editor stopped by between_readings is let go on first, so that it can end.
stop_editor() { [ -n "${EDITOR_PID:-}" ] && kill -CONT "$EDITOR_PID" 2>/dev/null && kill "$EDITOR_PID" 2>/dev/null; }

# A screenshot into $SHOT, with the editor's picture at EX, EY.
editor_shot() {
  editor_running || fail "the editor ended: $(cat "$EDITOR_LOG")"
  SHOT="$WORK/editor.png"
  local info
  info=$(xwininfo -id "$EDITOR_WINDOW")
  EX=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  EY=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  import -window root "$SHOT" 2>/dev/null
}
# brightness X Y: the sum of red, green and blue (0 to 765) at a pixel of the editor's picture.
brightness() {
  local x=$((EX + $1)) y=$((EY + $2))
  convert "$SHOT" -format "%[fx:int(255*(p{$x,$y}.r+p{$x,$y}.g+p{$x,$y}.b)+0.5)]" info:
}
lit_at() { editor_shot; [ "$(brightness "$1" "$2")" -ge 250 ]; }
dark_at() { editor_shot; [ "$(brightness "$1" "$2")" -le 120 ]; }
# The question's box darkens the level and greys the black around it.
box_shown() { editor_shot; local b; b=$(brightness 601 60); [ "$b" -ge 30 ] && [ "$b" -le 150 ]; }

editor_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(printf %d "$EDITOR_WINDOW")" ]; }
to_editor() {
  xdotool windowfocus "$EDITOR_WINDOW" 2>/dev/null
  poll 10 editor_focused || fail "the editor window does not take the focus"
}
point() { xdotool mousemove --window "$EDITOR_WINDOW" "$1" "$2"; }
press() { to_editor; xdotool key "$1"; }
# click_until BUTTON X Y lit_at|dark_at WX WY: holds the button at X, Y until the pixel WX, WY is lit (or dark).
click_until() {
  local button=$1 x=$2 y=$3 wait_for=$4 wx=$5 wy=$6
  to_editor
  point "$x" "$y"
  xdotool mousedown "$button"
  poll 20 "$wait_for" "$wx" "$wy"
  local found=$?
  xdotool mouseup "$button"
  [ "$found" -eq 0 ] || fail "after button $button at $x,$y the pixel $wx,$wy is not ${wait_for%_at}"
}
# between_readings XDOTOOL_ARGUMENT...: xdotool's events reach the editor while it is stopped, so
# that its next reading of the pointer gets all of them at once, however fast or slow the machine.
between_readings() {
  kill -STOP "$EDITOR_PID"
  xdotool "$@"
  kill -CONT "$EDITOR_PID"
}
# at X Y: xdotool's words for a move to X, Y in the editor's window, for between_readings.
at() { echo mousemove --window "$EDITOR_WINDOW" "$1" "$2"; }
saves() { grep -c ': enregistré$' "$EDITOR_LOG"; }
refusals() { grep -c ': refusé : ' "$EDITOR_LOG"; }
saved_more_than() { [ "$(saves)" -gt "$1" ]; }
refused_more_than() { [ "$(refusals)" -gt "$1" ]; }
