#!/usr/bin/env bash
# One game on both platforms. A game played in the real window under Xvfb, long enough to roll for
# capsules and to lose a ball, is recorded and replayed by the headless twin (pavolta-replay); a
# game the headless scripted player recorded (a lost ball, capsules rolled) is replayed in the
# window. Each run logs what the game asked of its platform (PAVOLTA_EVENT_LOG: every random draw
# with its value, every sound, every file read, by frame), and the two logs of each game are
# compared level by level: the same draws, sounds and loads at the same frames.
# Usage: cross_platform_test.sh PATH_TO_PAVOLTA PATH_TO_PAVOLTA_REPLAY PATH_TO_RECORD_GAMES
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
source "$HERE/../support/window/event_logs.sh"
need_tools python3
REPLAY_TOOL=$(realpath "${2:-}")
RECORD_GAMES=$(realpath "${3:-}")
[ -x "$REPLAY_TOOL" ] || { echo "FAIL: no replay tool at ${2:-(none)}"; exit 1; }
[ -x "$RECORD_GAMES" ] || { echo "FAIL: no game recorder at ${3:-(none)}"; exit 1; }
session_begin "${1:-}"

# rolled_and_lost LOG: capsules were rolled for (a draw of 0..8) and a ball was lost (sound 2).
rolled_and_lost() { grep -q ' random 0\.\.8 = ' "$1" && grep -q ' sound 2$' "$1"; }

# ---- recorded in the window, replayed headless
RECORDING="$WORK/window.pavrec"
PAVOLTA_EVENT_LOG="$WORK/window-recorded.log" launch_game --record "$RECORDING"
close_thanks_box
leave_title || fail "Space did not leave the title"
# The served ball meets the row of bricks, then falls past a paddle kept at one side of the field,
# then the other: on a loaded machine a click may come between two readings, or the paddle be in
# the ball's way, so the serve is tried again until both have happened.
served_and_lost() {
  local attempt side=-800
  for attempt in 1 2 3 4 5 6 7 8; do
    click
    xdotool mousemove_relative -- "$side" 0
    side=$((-side))
    poll 15 rolled_and_lost "$WORK/window-recorded.log" && return 0
  done
  return 1
}
served_and_lost || fail "no capsule roll and lost ball in the window"
reloaded() { [ "$(grep -c ' read nivo1.zor ' "$WORK/window-recorded.log")" -ge 2 ]; }
poll 60 reloaded || fail "the level was not loaded again after the lost ball"
sleep 1
end_with_escape
PAVOLTA_EVENT_LOG="$WORK/window-replayed.log" "$REPLAY_TOOL" "$RECORDING" >"$WORK/figures.txt" 2>&1 ||
  fail "pavolta-replay failed: $(cat "$WORK/figures.txt")"
cat "$WORK/figures.txt"
same_levels "recorded in the window, replayed headless" "$WORK/window-recorded.log" "$WORK/window-replayed.log"

# ---- recorded headless, replayed in the window
mkdir -p "$WORK/headless"
"$RECORD_GAMES" "$(dirname "$(realpath "$1")")" "$WORK/headless" >"$WORK/record-games.log" 2>&1 ||
  fail "the scripted games were not recorded: $(cat "$WORK/record-games.log")"
HEADLESS="$WORK/headless/nivo1-lost-ball.pavrec"
PAVOLTA_EVENT_LOG="$WORK/headless-replayed.log" "$REPLAY_TOOL" "$HEADLESS" >/dev/null 2>&1 ||
  fail "pavolta-replay failed on the scripted game"
rolled_and_lost "$WORK/headless-replayed.log" || fail "the scripted game rolled no capsule or lost no ball"
PAVOLTA_EVENT_LOG="$WORK/headless-in-window.log" launch_game --replay "$HEADLESS"
poll 60 found_window "Pavolta" || fail "no window for the replay"
poll 300 game_ended || fail "the replay in the window did not end"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "the replay in the window ended with status $status"
same_levels "recorded headless, replayed in the window" "$WORK/headless-replayed.log" "$WORK/headless-in-window.log"
echo "PASS"
