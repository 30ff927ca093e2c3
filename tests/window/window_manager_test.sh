#!/usr/bin/env bash
# The game window under a window manager (openbox or metacity; skipped without it): it asks for
# move, resize and close only, with no minimise or maximise buttons; F11 and Alt+Enter switch to
# fullscreen, where the picture fills the width between black bars, and back to the window's own
# size and place, its frame where it was however many times the player goes there and back; a
# size key leaves fullscreen for that size; and when another window takes the focus during play
# the game pauses and gives the pointer back, until Space is pressed and released in the game
# window.
# Usage: window_manager_test.sh GAME_BINARY [openbox|metacity]. Screenshots are kept in $PAVOLTA_SHOTS.
set -u

HERE=$(dirname "$(realpath "$0")")
GRADIENT="python3 $HERE/gradient.py"
source "$HERE/../support/window/game_session.sh"
source "$HERE/backdrop_level.sh"
WM=${2:-openbox}
case "$WM" in
  openbox) wm_command=(openbox --sm-disable) ;;
  metacity) wm_command=(metacity --sm-disable --no-composite) ;;
  *) echo "FAIL: unknown window manager $WM"; exit 1 ;;
esac
need_tools "$WM" xprop xmessage import convert python3
session_begin "${1:-}"
use_gradient_backdrop
"${wm_command[@]}" >"$WORK/$WM.log" 2>&1 &
WM_PID=$!
trap 'kill "$WM_PID" 2>/dev/null; session_cleanup' EXIT
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
poll 30 wm_ready || fail "$WM did not start"
launch_game
close_thanks_box
started() { hold_key space; sleep 0.3; shoot; [ "$($GRADIENT check "$SHOT" --at "$WIN_X,$WIN_Y,$WIN_W,$WIN_H")" -ge 90 ]; }
poll 60 started || fail "play did not start over the backdrop"

# ---- the window's buttons: the Motif hints ask for move (4), resize (2) and close (32) only,
# and for a border, resize handles, title and menu without the minimise and maximise buttons.
# Openbox takes the resize and move parts and, by its own choice, keeps its minimise and
# maximise buttons; window managers that honour the whole request drop them.
hints=$(xprop -id "$GAME_WINDOW" _MOTIF_WM_HINTS)
[[ "$hints" == *"= 0x3, 0x26, 0x1e, 0x0, 0x0" ]] || fail "the window does not ask for move, resize and close only: $hints"
actions=$(xprop -id "$GAME_WINDOW" _NET_WM_ALLOWED_ACTIONS)
for wanted in MOVE RESIZE CLOSE FULLSCREEN; do
  grep -q "_NET_WM_ACTION_$wanted\b" <<<"$actions" || fail "the window manager does not offer $wanted: $actions"
done
echo "asked for move, resize and close; $WM allows ${actions#*= }"

# ---- fullscreen and back, with F11 and with Alt+Enter
place() { geometry; echo "$WIN_X,$WIN_Y,$WIN_W,$WIN_H"; }
WINDOWED=$(place)
press_alt_enter() {
  xdotool windowfocus "$GAME_WINDOW" 2>/dev/null
  xdotool keydown alt keydown Return
  sleep 0.1
  xdotool keyup Return keyup alt
}
is_place() { [ "$(place)" = "$1" ]; }
fullscreen_with_bars() {
  shoot
  [ "$WIN_W,$WIN_H" = "1280,1024" ] || return 1
  # 800 x 592 scaled to the full width is 1280 x 947, centred: 38 black rows above, 39 below.
  SCORE=$($GRADIENT check "$SHOT" --at 0,38,1280,947)
  TOP=$($GRADIENT black "$SHOT" --at 0,0,1280,38)
  BOTTOM=$($GRADIENT black "$SHOT" --at 0,985,1280,39)
  [ "$SCORE" -ge 85 ] && [ "$TOP" -eq 0 ] && [ "$BOTTOM" -eq 0 ]
}
for key in F11 alt+Return; do
  if [ "$key" = F11 ]; then hold_key F11; else press_alt_enter; fi
  poll 20 fullscreen_with_bars || fail "$key: no fullscreen picture between bars ($(place), picture ${SCORE:-?}%, lit bar pixels ${TOP:-?} and ${BOTTOM:-?})"
  keep_shot "$SHOT" "fullscreen-$key"
  echo "$key: fullscreen 1280x1024, picture 1280x947 at y 38 (${SCORE}%), bars black"
  if [ "$key" = F11 ]; then hold_key F11; else press_alt_enter; fi
  poll 20 is_place "$WINDOWED" || fail "$key: the window came back at $(place), not $WINDOWED"
  echo "$key again: the window is back at $WINDOWED"
done

# Round trips one after the other: the frame, title bar included, comes back to the same place each
# time, instead of the window creeping down by a title bar at every trip.
# The frame's outer corner: the client's less the frame's left and top sides the window manager states.
frame_place() {
  geometry
  xprop -id "$GAME_WINDOW" _NET_FRAME_EXTENTS | tr -d , |
    awk -v x="$WIN_X" -v y="$WIN_Y" '/=/ {print x - $3 "," y - $5 " (frame sides " $3 ", " $4 ", " $5 ", " $6 ")"}'
}
FRAME=$(frame_place)
for trip in 1 2 3 4; do
  hold_key F11
  poll 20 fullscreen_with_bars || fail "round trip $trip: F11 gave no fullscreen picture ($(place))"
  hold_key F11
  poll 20 is_place "$WINDOWED" || fail "round trip $trip: the window came back at $(place), not $WINDOWED"
  [ "$(frame_place)" = "$FRAME" ] || fail "round trip $trip: the frame came back at $(frame_place), not $FRAME"
done
echo "four more F11 round trips: the window is back at $WINDOWED each time, its frame at $FRAME"

hold_key F11
poll 20 fullscreen_with_bars || fail "F11 did not switch to fullscreen a third time"
left_for_size() { hold_key 1; [ "$(window_size "$GAME_WINDOW")" = "640x480" ]; }
poll 20 left_for_size || fail "the 1 key in fullscreen did not give a 640x480 window ($(place))"
echo "1 in fullscreen: a 640x480 window ($(place))"
sized() { hold_key "$1"; [ "$(window_size "$GAME_WINDOW")" = "$2" ]; }
poll 30 sized 2 800x600 || fail "the 2 key did not make the window 800x600"

# ---- another window takes the focus during play
window_picture() { shoot; convert "$SHOT" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$WORK/$1.png"; }
changed_pixels() { compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 | awk '{print int($1)}'; }
two_pictures_apart() { window_picture a; sleep 0.5; window_picture b; CHANGED=$(changed_pixels); }
moving() { two_pictures_apart; [ "$CHANGED" -gt 0 ]; }
still() { two_pictures_apart; [ "$CHANGED" -eq 0 ]; }
pointer_at() { xdotool getmouselocation | awk '{sub("x:", "", $1); sub("y:", "", $2); print $1 "," $2}'; }

served() { click; sleep 0.3; moving; }
poll 30 served || fail "the ball was not served"
xdotool mousemove 3 3
sleep 0.2
[ "$(pointer_at)" != "3,3" ] || fail "during play the pointer is not held in the game window"
echo "in play: the pointer stays in the game window (asked for 3,3, it is at $(pointer_at))"

xmessage -geometry 300x80+0+0 "une autre fenetre" >/dev/null 2>&1 &
OTHER_PID=$!
trap 'kill "$OTHER_PID" "$WM_PID" 2>/dev/null; session_cleanup' EXIT
other_window() { OTHER=$(window_named xmessage); [ -n "$OTHER" ]; }
poll 30 other_window || fail "the other window did not open"
focus_taken() {
  xdotool windowactivate "$OTHER" 2>/dev/null
  sleep 0.3
  [ "$(printf '0x%x' "$(xdotool getactivewindow 2>/dev/null)")" = "$OTHER" ] && still
}
poll 30 focus_taken || fail "the game goes on while another window has the focus ($CHANGED pixels changed in 0.5 s)"
keep_shot "$SHOT" focus-lost-paused
echo "focus taken by another window: two pictures 0.5 s apart are the same"
xdotool mousemove 3 3
pointer_free() { xdotool mousemove 3 3; sleep 0.1; [ "$(pointer_at)" = "3,3" ]; }
poll 10 pointer_free || fail "the pointer is not given back while the game is unfocused (it is at $(pointer_at))"
echo "the pointer is free meanwhile"

xdotool windowactivate "$GAME_WINDOW" 2>/dev/null
sleep 0.5
still || fail "the pause ended with the focus alone, before Space ($CHANGED pixels changed)"
resumed() { hold_key space; sleep 0.2; moving; }
poll 30 resumed || fail "Space in the game window did not end the pause"
echo "focus back: still paused until Space, then play goes on"

end_with_escape
echo "PASS"
