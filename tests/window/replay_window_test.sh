#!/usr/bin/env bash
# A recorded game in the real window under Xvfb: a few seconds of play driven by xdotool are
# recorded with --record, with a pause whose frame is kept as a screenshot; pavolta-replay plays
# the recording to the same number of frames; --replay shows it again in the window, reaching the
# paused frame pixel for pixel, with the recorded game's boxes drawn in the window for a moment,
# and leaves the speed file as it was; the recording carries its level, so it replays the same
# from an empty folder; a file that is not a recording and a recording of another format each get
# an " AIE !!" box that waits for OK; a game killed in play replays up to its last frame.
# Usage: replay_window_test.sh PATH_TO_PAVOLTA PATH_TO_PAVOLTA_REPLAY
set -u

HERE=$(dirname "$(realpath "$0")")
FIND="python3 $HERE/find_objects.py"
source "$HERE/../support/window/game_session.sh"
need_tools import convert compare python3
REPLAY_TOOL=$(realpath "${2:-}")
[ -x "$REPLAY_TOOL" ] || { echo "FAIL: no replay tool at ${2:-(none)}"; exit 1; }
session_begin "${1:-}"
RECORDING="$WORK/game.pavrec"

frames_in() { [ -f "$1" ] && wc -l <"$1" || echo 0; }
# crop_window SHOT OUT: the game window's client area of a screenshot.
crop_window() { convert "$1" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$2"; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }

PAVOLTA_FRAME_LOG="$WORK/recorded-frames.log" launch_game --record "$RECORDING"
close_thanks_box

find_paddle() { read -r PADDLE_RUN PADDLE_X < <($FIND paddle "$SHOT" --origin "$ORIGIN" --scale "$SCALE" --y 546 --h 16); }
leave_title || fail "Space did not leave the title screen"
title_left() {
  shoot
  find_paddle
  [ "$PADDLE_RUN" -ge 36 ]
}
poll 60 title_left || fail "no paddle after Space"
click
xdotool mousemove_relative -- 120 0
sleep 0.5
xdotool mousemove_relative -- -200 0

# The pause holds one frame in the window: two screenshots in a row show it unchanged.
hold_key p
paused() {
  shoot
  crop_window "$SHOT" "$WORK/paused-a.png"
  sleep 0.2
  shoot
  crop_window "$SHOT" "$WORK/paused-b.png"
  same_picture "$WORK/paused-a.png" "$WORK/paused-b.png"
}
poll 20 paused || fail "P did not hold the picture still"
cp "$WORK/paused-b.png" "$WORK/recorded-pause.png"
keep_shot "$WORK/recorded-pause.png" replay-recorded-pause
sleep 1
hold_key space
xdotool mousemove_relative -- 150 0
more_frames() { [ "$(frames_in "$WORK/recorded-frames.log")" -ge 300 ]; }
poll 60 more_frames || true
end_with_escape
RECORDED_FRAMES=$(frames_in "$WORK/recorded-frames.log")
[ -s "$RECORDING" ] || fail "no recording was written"
echo "recorded: $RECORDED_FRAMES frames in $(stat -c %s "$RECORDING") bytes"

# Without a window: the same frames, ended by the same Escape.
"$REPLAY_TOOL" "$RECORDING" --dir "$GAME_DIR" >"$WORK/figures.txt" 2>"$WORK/replay-tool.log" ||
  fail "pavolta-replay failed: $(cat "$WORK/replay-tool.log")"
cat "$WORK/figures.txt"
grep -q "^end: the game ended after $RECORDED_FRAMES frames$" "$WORK/figures.txt" ||
  fail "pavolta-replay did not replay the $RECORDED_FRAMES recorded frames"
grep -q "^title: " "$WORK/figures.txt" || fail "no title screen in the replay"
grep -q "^level 1 (nivo1.zor): " "$WORK/figures.txt" || fail "no play on level 1 in the replay"
# Anywhere else, with no level at hand: the recording carries what the game read.
mkdir -p "$WORK/elsewhere"
(cd "$WORK/elsewhere" && "$REPLAY_TOOL" "$RECORDING") >"$WORK/figures-elsewhere.txt" 2>&1 ||
  fail "pavolta-replay failed in an empty folder: $(cat "$WORK/figures-elsewhere.txt")"
diff "$WORK/figures.txt" "$WORK/figures-elsewhere.txt" >/dev/null || fail "the replay in an empty folder differs"

# In the window: the same frames again, the paused one among them, and the speed file untouched.
printf '\007' >"$GAME_DIR/vitesse.txt"
PAVOLTA_FRAME_LOG="$WORK/replayed-frames.log" launch_game --replay "$RECORDING"
poll 60 found_window "Pavolta" || fail "no window for the replay"
GAME_WINDOW=$WINDOW
# Nobody closes the replayed game's thanks box: it is drawn in the window for a moment instead.
# A screenshot on a loaded machine can take longer than that moment, so the game is stopped while
# each one is taken and looked at: the picture holds still, and the box stays its full time of the
# game's own running however slow the screenshots are.
while_stopped() {
  local status=0
  kill -STOP "$GAME_PID" 2>/dev/null
  "$@" || status=1
  kill -CONT "$GAME_PID" 2>/dev/null
  return "$status"
}
box_in_window() {
  game_running || return 1
  shoot
  crop_window "$SHOT" "$WORK/passing-box.png"
  [ "$(convert "$WORK/passing-box.png" -fill white -opaque '#1E1E3C' -fill black +opaque white \
        -format '%[fx:mean > 0.05]' info:)" = "1" ]
}
poll 120 while_stopped box_in_window || fail "the replay's thanks box was never drawn in the window"
keep_shot "$WORK/passing-box.png" replay-passing-box
reached_pause() {
  game_running || return 1
  shoot
  crop_window "$SHOT" "$WORK/replayed.png"
  same_picture "$WORK/replayed.png" "$WORK/recorded-pause.png"
}
poll 120 reached_pause || fail "the replay never showed the paused frame"
keep_shot "$WORK/replayed.png" replay-replayed-pause
poll 120 game_ended || fail "the replay did not end"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "the replay ended with status $status"
REPLAYED_FRAMES=$(frames_in "$WORK/replayed-frames.log")
[ "$REPLAYED_FRAMES" -eq "$RECORDED_FRAMES" ] || fail "the window replay showed $REPLAYED_FRAMES frames, not $RECORDED_FRAMES"
[ "$(od -An -tu1 "$GAME_DIR/vitesse.txt" | tr -d ' ')" = "7" ] || fail "the replay wrote the speed file"

# A game killed in the middle of play leaves a recording that replays up to its last whole frame.
KILLED="$WORK/killed.pavrec"
rm -f "$GAME_DIR/vitesse.txt"
PAVOLTA_FRAME_LOG="$WORK/killed-frames.log" launch_game --record "$KILLED"
close_thanks_box
leave_title || fail "Space did not leave the title screen in the game to be killed"
poll 60 title_left || fail "no paddle after Space in the game to be killed"
click
xdotool mousemove_relative -- 80 0
played_a_while() { [ "$(frames_in "$WORK/killed-frames.log")" -ge 120 ]; }
poll 60 played_a_while || fail "the game to be killed did not play 120 frames"
kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=""
LOGGED=$(frames_in "$WORK/killed-frames.log")
"$REPLAY_TOOL" "$KILLED" --dir "$GAME_DIR" >"$WORK/killed-figures.txt" 2>&1 ||
  fail "the killed game's recording did not replay: $(cat "$WORK/killed-figures.txt")"
REPLAYED=$(sed -n 's/^end: end of the recording after \([0-9]*\) frames$/\1/p' "$WORK/killed-figures.txt")
[ -n "$REPLAYED" ] && [ "$REPLAYED" -ge "$LOGGED" ] ||
  fail "the killed game replayed ${REPLAYED:-no} frames, it had shown at least $LOGGED: $(cat "$WORK/killed-figures.txt")"
echo "killed after at least $LOGGED frames: $REPLAYED frames replayed"

# refused_with_box FILE: --replay FILE shows an " AIE !!" box that stays until OK, then the game ends.
refused_with_box() {
  launch_game --replay "$1"
  poll 30 found_window " AIE !!" || fail "no AIE box for $2"
  local box=$WINDOW
  sleep 2
  found_window " AIE !!" || fail "the AIE box for $2 went by itself"
  box_gone() {
    xdotool windowfocus "$box" 2>/dev/null
    xdotool key Return 2>/dev/null
    sleep 0.3
    game_ended
  }
  poll 30 box_gone || fail "the game did not end after the box for $2"
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
}
printf 'not a game' >"$WORK/bad.pavrec"
refused_with_box "$WORK/bad.pavrec" "a file that is not a recording"
# A recording of a format this game does not read (the format is the two bytes after the magic).
cp "$RECORDING" "$WORK/other-format.pavrec"
printf '\011' | dd of="$WORK/other-format.pavrec" bs=1 seek=8 conv=notrunc 2>/dev/null
refused_with_box "$WORK/other-format.pavrec" "a recording of another format"
echo "PASS"
