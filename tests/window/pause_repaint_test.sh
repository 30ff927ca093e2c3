#!/usr/bin/env bash
# While the game is paused it draws nothing, but the window still shows the last frame: resized
# during the pause (under a window manager, openbox), the window shows that frame at its new
# size at once; uncovered during the pause, the uncovered part shows it again; both through the
# window's own surface and through a renderer (SDL_RENDER_DRIVER set).
# Usage: pause_repaint_test.sh GAME_BINARY. Screenshots are kept in $PAVOLTA_SHOTS.
set -u

HERE=$(dirname "$(realpath "$0")")
GRADIENT="python3 $HERE/gradient.py"
source "$HERE/../support/window/game_session.sh"
source "$HERE/backdrop_level.sh"
need_tools openbox xprop xmessage import python3
session_begin "${1:-}"
use_gradient_backdrop
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
COVER_PID=""
trap 'kill "$WM_PID" $COVER_PID 2>/dev/null; session_cleanup' EXIT
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
poll 30 wm_ready || fail "openbox did not start"

# Percent of the window's client area that shows the backdrop as the window's size scales it.
shows_backdrop() { shoot; SCORE=$($GRADIENT check "$SHOT" --at "$WIN_X,$WIN_Y,$WIN_W,$WIN_H"); [ "$SCORE" -ge 90 ]; }
sized() { [ "$(window_size "$GAME_WINDOW")" = "$1" ]; }

for driver in "" software; do
  path=${driver:+renderer $driver}
  path=${path:-window surface}
  SDL_RENDER_DRIVER=$driver launch_game
  close_thanks_box
  started() { hold_key space; sleep 0.3; shows_backdrop; }
  poll 60 started || fail "$path: play did not start over the backdrop (${SCORE:-?}%)"
  hold_key p

  # ---- resized while paused: the last frame fills the new size, nothing of the old one is left
  xdotool windowsize "$GAME_WINDOW" 1000 700
  poll 20 sized 1000x700 || fail "$path: the window was not resized during the pause"
  poll 20 shows_backdrop || fail "$path: resized during a pause, the window shows the last frame on ${SCORE}% of it"
  keep_shot "$SHOT" "pause-resized-${driver:-surface}"
  echo "$path: resized to 1000x700 during the pause, the last frame fills it (${SCORE}%)"

  # ---- uncovered while paused: another window over the game, then gone
  geometry
  xmessage -name cover -geometry 500x300 "over the game" &
  COVER_PID=$!
  poll 30 found_window "cover" || fail "$path: no covering window"
  COVER=$WINDOW
  xdotool windowmove "$COVER" $((WIN_X + 100)) $((WIN_Y + 100))
  covering() { shoot; [ "$($GRADIENT check "$SHOT" --at "$((WIN_X + 150)),$((WIN_Y + 150)),200,100")" -lt 50 ]; }
  poll 20 covering || fail "$path: the covering window is not over the game"
  kill "$COVER_PID"
  wait "$COVER_PID" 2>/dev/null
  COVER_PID=""
  poll 20 shows_backdrop || fail "$path: uncovered during a pause, the window shows the last frame on ${SCORE}% of it"
  keep_shot "$SHOT" "pause-uncovered-${driver:-surface}"
  echo "$path: uncovered during the pause, the last frame is whole again (${SCORE}%)"

  # Space ends the pause; Escape the game.
  hold_key space
  end_with_escape
done
echo "PASS"
