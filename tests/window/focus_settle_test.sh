#!/usr/bin/env bash
# The focus taken away for a moment just after F11 (as a window manager does while it gives the
# window its new frame, the longer the busier the machine) does not pause play: the ball goes on
# and the next F11 is taken. Taken away for longer than the switch takes to settle, it pauses play
# as any other window taking the keyboard does, until Space.
# Usage: focus_settle_test.sh GAME_BINARY
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
need_tools xmessage import compare xdotool
session_begin "${1:-}"
launch_game
close_thanks_box
leave_title || fail "Space did not leave the title screen"

window_picture() { shoot; convert "$SHOT" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$WORK/$1.png"; }
changed_pixels() { compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 | awk '{print int($1)}'; }
two_pictures_apart() { window_picture a; sleep 0.5; window_picture b; CHANGED=$(changed_pixels); }
moving() { two_pictures_apart; [ "$CHANGED" -gt 0 ]; }
still() { two_pictures_apart; [ "$CHANGED" -eq 0 ]; }
served() { click; sleep 0.3; moving; }
poll 30 served || fail "the ball was not served"

xmessage -geometry 300x80+0+0 "une autre fenetre" >/dev/null 2>&1 &
OTHER_PID=$!
trap 'kill "$OTHER_PID" 2>/dev/null; session_cleanup' EXIT
other_window() { OTHER=$(window_named xmessage); [ -n "$OTHER" ]; }
poll 30 other_window || fail "the other window did not open"
focus_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]; }
xdotool windowfocus "$GAME_WINDOW"
poll 10 focus_on "$GAME_WINDOW" || fail "the game window did not get the focus"

# F11, then the focus away for a third of a second and back. A machine so busy that this took
# longer than the switch settles in is no trial: it is made again.
now_ms() { echo $(($(date +%s%N) / 1000000)); }
blip_after_f11() {
  local started
  started=$(now_ms)
  hold_key F11
  xdotool windowfocus "$OTHER"
  poll 5 focus_on "$OTHER" || return 1
  sleep 0.3
  xdotool windowfocus "$GAME_WINDOW"
  poll 5 focus_on "$GAME_WINDOW" || return 1
  BLIP_MS=$(($(now_ms) - started))
  [ "$BLIP_MS" -lt 1500 ] && return 0
  echo "the focus came back $BLIP_MS ms after F11: again"
  poll 10 still && hold_key space  # paused, as it may be so late: play again
  sleep 2.5                        # past the switch's moment, before the next trial
  return 1
}
poll 120 blip_after_f11 || fail "no F11 with the focus away and back within 1.5 s"
sleep 2.5  # the moment the switch may take is over: a pause would have come by now
moving || fail "play paused when the focus went away for a moment $BLIP_MS ms after F11"
echo "the focus away and back within $BLIP_MS ms of F11: play goes on"

# Away for longer than the switch may take: paused, as for any other window.
hold_key F11
xdotool windowfocus "$OTHER"
poll 5 focus_on "$OTHER" || fail "the other window did not get the focus"
sleep 2.5
xdotool windowfocus "$GAME_WINDOW"
poll 10 focus_on "$GAME_WINDOW" || fail "the game window did not get the focus back"
poll 20 still || fail "play did not pause when another window kept the focus past the switch"
hold_key space
poll 20 moving || fail "Space did not take play up again"
echo "the focus away for 2.5 s after F11: paused until Space"
end_with_escape
echo PASS
