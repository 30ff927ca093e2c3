#!/usr/bin/env bash
# M in the real game, heard through SDL's disk audio driver (what the mixer would send to the
# speakers, written to a file that sox measures). Three runs of the same serve: with the sound on
# the title's ball, the bricks and the walls are heard; from M pressed on the title nothing is,
# though bricks break; and the next run, started without touching M, is silent from its first
# sample.
# Usage: sound_off_test.sh GAME_BINARY
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
need_tools sox python3
session_begin "${1:-}"

# loudest RAW [FROM_BYTE]: the largest sample value in a capture (signed 16-bit stereo at 44100 Hz)
# from that byte on; 0 is silence.
loudest() {
  local from=${2:-0}
  [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -gt "$from" ] || { echo 0; return; }
  tail -c +"$((from + 1))" "$1" | sox -t raw -r 44100 -e signed -b 16 -c 2 - -n stat 2>&1 |
    awk '/^Maximum amplitude/ {print $3}' | python3 -c 'import sys; print(round(float(sys.stdin.read() or 0) * 32768))'
}
# The title's ball may be heard before M is read: only what comes once the switch is kept counts,
# past the mixer's few buffers of 4096 bytes already on their way.
SINCE=0
heard() { [ "$(loudest "$CAPTURE" "$SINCE")" -gt 0 ]; }
# A brick broken is a roll for a capsule (a draw of 0..8) in the game's event log.
broke_a_brick() { grep -q ' random 0\.\.8 = ' "$EVENTS"; }

# play_a_serve NAME [KEY_ON_TITLE]: one run, its sound going to $WORK/NAME.raw and its events to
# $WORK/NAME.log; the ball is served until a brick has broken and the sound had time to be played.
play_a_serve() {
  CAPTURE="$WORK/$1.raw" EVENTS="$WORK/$1.log" SINCE=0
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$CAPTURE" PAVOLTA_EVENT_LOG="$EVENTS" launch_game
  close_thanks_box
  if [ -n "${2:-}" ]; then
    hold_key "$2"
    switched_off() { [ "$(cat "$GAME_DIR/son.txt" 2>/dev/null)" = 0 ]; }
    poll 20 switched_off || fail "$1: M on the title did not switch the sound off"
    SINCE=$(($(stat -c %s "$CAPTURE") + 16 * 4096))
  fi
  leave_title || fail "$1: Space did not leave the title"
  local attempt
  for attempt in 1 2 3 4 5 6; do
    click
    poll 15 broke_a_brick && break
  done
  broke_a_brick || fail "$1: no brick broke"
  # What a brick sounds like reaches the file within a few buffers; a silent run waits as long.
  poll 10 heard
  end_with_escape
  echo "$1: loudest sample $(loudest "$CAPTURE" "$SINCE") of 32767 from byte $SINCE of $(stat -c %s "$CAPTURE") captured"
}

play_a_serve sound-on
heard || fail "sound-on: the capture holds no sound, so silence would prove nothing"
grep -q ' sound ' "$EVENTS" || fail "sound-on: the game played no sound"

play_a_serve switched-off m
heard && fail "switched-off: sound was heard after M"
grep -q ' sound ' "$EVENTS" && fail "switched-off: the game still played sounds"

play_a_serve next-run
[ "$(cat "$GAME_DIR/son.txt")" = 0 ] || fail "next-run: son.txt was changed"
heard && fail "next-run: the run after M was not silent"

echo "PASS"
