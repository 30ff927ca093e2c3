#!/usr/bin/env bash
# A game played with a gamepad in the real window, recorded, replays headless frame for frame. The
# game runs as pad_game: the game's own start-up and main loop with a player thread that plugs
# SDL's virtual joystick in (it exists only inside the process that attaches it) and plays: Start
# on the title, the stick and the d-pad across the field, the south button to serve, the paddle
# kept aside until a ball is lost, Back held to end the game. The recording must show the pad at
# work (the pointer taken across the field, the button down), the event log a served ball and a
# lost one, and the headless replay (pavolta-replay) must keep step and log the same draws,
# sounds and loads at the same frames, level by level.
# Usage: pad_game_test.sh PATH_TO_PAVOLTA PATH_TO_PAVOLTA_REPLAY PATH_TO_PAD_GAME
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
source "$HERE/../support/window/event_logs.sh"
need_tools python3
REPLAY_TOOL=$(realpath "${2:-}")
PAD_GAME=$(realpath "${3:-}")
[ -x "$REPLAY_TOOL" ] || { echo "FAIL: no replay tool at ${2:-(none)}"; exit 1; }
[ -x "$PAD_GAME" ] || { echo "FAIL: no pad game at ${3:-(none)}"; exit 1; }
session_begin "${1:-}"
# The game with its pad player, in the game's place beside the plain level.
cp "$PAD_GAME" "$GAME_DIR/pavolta"

RECORDING="$WORK/pad.pavrec"
RECORDED="$WORK/pad-recorded.log"
export PAD_PLAYER_GO="$WORK/play"
PAVOLTA_EVENT_LOG="$RECORDED" launch_game --record "$RECORDING"
close_thanks_box
# The game's window takes the keyboard before the player begins, so that no focus lost later (the
# thanks box's, say) pauses play.
game_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(printf %d "$GAME_WINDOW")" ]; }
focus_game() { xdotool windowfocus "$GAME_WINDOW" 2>/dev/null; game_focused; }
poll 30 focus_game || fail "the game's window did not take the keyboard"
touch "$PAD_PLAYER_GO"
poll 300 game_ended || fail "the game played with the pad did not end"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "the game played with the pad ended with status $status"
grep '^pad player:' "$WORK/game.log"

# The pad at work in the recording: the pointer (the paddle's reading) taken far to the right and
# far to the left of the field's middle by the stick and the d-pad, and the south button down.
motion=$("$PAD_GAME" --motion "$RECORDING") || fail "the recording cannot be read"
echo "recorded mouse readings: $motion"
read -r _ frames _ readings _ button_down _ lowest highest <<<"$motion"
[ "$readings" -gt 0 ] && [ "$button_down" -gt 0 ] || fail "the button was never down in the recording"
[ "$highest" -ge 700 ] || fail "the pointer never went far right ($highest)"
[ "$lowest" -le 100 ] || fail "the pointer never went far left ($lowest)"
# And in the event log: level 1 read at start-up, after the title and after the lost ball, with
# the served ball's sounds in between.
loads=$(grep -c ' read nivo1.zor ' "$RECORDED")
[ "$loads" -ge 3 ] || fail "level 1 was read $loads times: the title was not left or no ball was lost"
served=$(awk '/ read nivo1.zor / {loads++} loads == 2 && / sound / {n++} END {print n + 0}' "$RECORDED")
[ "$served" -gt 0 ] || fail "no sound in play before the lost ball: the ball was not served"

# Headless, the same game frame for frame.
PAVOLTA_EVENT_LOG="$WORK/pad-replayed.log" "$REPLAY_TOOL" "$RECORDING" >"$WORK/figures.txt" 2>&1 ||
  fail "pavolta-replay went out of step: $(cat "$WORK/figures.txt")"
cat "$WORK/figures.txt"
grep -qx "end: the game ended after $frames frames" "$WORK/figures.txt" ||
  fail "the recording holds $frames frames, the replay showed others"
grep -Eq '^level 1 \(nivo1\.zor\): [0-9]+ frames, [1-9][0-9]* balls? lost' "$WORK/figures.txt" ||
  fail "the replay lost no ball"
same_levels "played with the pad in the window, replayed headless" "$RECORDED" "$WORK/pad-replayed.log"
echo "PASS"
