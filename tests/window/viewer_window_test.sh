#!/usr/bin/env bash
# The replay viewer in the real window under Xvfb, on a game recorded here with --record: K
# pauses (the picture and the frame log stand still, the timeline is drawn over the picture), a
# click on the timeline shows the frame under it (the picture above the timeline is, pixel for
# pixel, pavolta-replay's --png of that frame), a period steps one frame on and a comma one back,
# x4 shows more frames per second than x1, four times as many on a machine with the time to spare
# (from PAVOLTA_FRAME_LOG), F1 draws the help and H the hand, and T hands the game over: what the
# player then plays is recorded into the file --record names, which replays whole, its first
# frames the original's.
# Usage: viewer_window_test.sh PATH_TO_PAVOLTA PATH_TO_PAVOLTA_REPLAY
set -u

HERE=$(dirname "$(realpath "$0")")
source "$HERE/../support/window/game_session.sh"
need_tools import convert compare python3
REPLAY_TOOL=$(realpath "${2:-}")
[ -x "$REPLAY_TOOL" ] || { echo "FAIL: no replay tool at ${2:-(none)}"; exit 1; }
session_begin "${1:-}"
RECORDING="$WORK/game.pavrec"
TAKEN="$WORK/taken.pavrec"
TIMELINE_HEIGHT=26

frames_in() { [ -f "$1" ] && wc -l <"$1" || echo 0; }
crop_window() { convert "$1" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$2"; }
# above_timeline PICTURE OUT: the picture without the timeline's rows.
above_timeline() { convert "$1" -crop "800x$((592 - TIMELINE_HEIGHT))+0+0" +repage "$2"; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
window_picture() {
  shoot
  crop_window "$SHOT" "$1"
}

# A game to watch: a few seconds of play with the mouse.
launch_game --record "$RECORDING"
close_thanks_box
leave_title || fail "Space did not leave the title screen"
click
# long enough for a second at x1 and one at x4 after going back to the start
for step in $(seq 1 16); do
  xdotool mousemove_relative -- 60 0
  sleep 0.3
  xdotool mousemove_relative -- -90 0
  sleep 0.3
done
end_with_escape
"$REPLAY_TOOL" "$RECORDING" --frames 1 >"$WORK/figures.txt" 2>&1 || fail "the recording does not replay"
LAST=$(sed -n 's/^end: the game ended after \([0-9]*\) frames$/\1/p' "$WORK/figures.txt")
[ -n "$LAST" ] && [ "$LAST" -ge 600 ] || fail "a short recording: $(tail -1 "$WORK/figures.txt")"

PAVOLTA_FRAME_LOG="$WORK/frames.log" launch_game --replay "$RECORDING" --record "$TAKEN"
poll 60 found_window "Pavolta" || fail "no window for the replay"
GAME_WINDOW=$WINDOW
poll 30 test -s "$WORK/frames.log" || fail "the replay shows no frame"
hold_key k
still() {
  local before
  before=$(frames_in "$WORK/frames.log")
  window_picture "$WORK/still-a.png"
  sleep 0.4
  window_picture "$WORK/still-b.png"
  same_picture "$WORK/still-a.png" "$WORK/still-b.png" && [ "$(frames_in "$WORK/frames.log")" -eq "$before" ]
}
poll 20 still || fail "K did not pause the replay"
# The timeline's strip darkens the bottom rows; the bar's played part is blue.
timeline_drawn() {
  window_picture "$WORK/paused.png"
  [ "$(convert "$WORK/paused.png" -crop "780x4+10+$((592 - 8))" +repage -fill white -fuzz 12% -opaque '#50A0FF' \
        -fill black +opaque white -format '%[fx:mean > 0.002]' info:)" = "1" ]
}
poll 20 timeline_drawn || fail "no timeline over the paused picture"
keep_shot "$WORK/paused.png" viewer-paused

# frame_shown N: the picture above the timeline is pavolta-replay's frame N.
frame_shown() {
  "$REPLAY_TOOL" "$RECORDING" --png "$1" "$WORK/expected-$1.png" >/dev/null 2>&1 || return 1
  above_timeline "$WORK/expected-$1.png" "$WORK/expected-top.png"
  window_picture "$WORK/shown.png"
  above_timeline "$WORK/shown.png" "$WORK/shown-top.png"
  same_picture "$WORK/expected-top.png" "$WORK/shown-top.png"
}
# The frame under a point of the timeline, as the viewer reckons it (6 pixels of margin each side).
frame_under() { python3 -c "print(min($LAST, max(1, int(($1 - 6) / 788 * $LAST) + 1)))"; }
CLICK_X=600
TARGET=$(frame_under $CLICK_X)
xdotool mousemove --window "$GAME_WINDOW" "$CLICK_X" $((592 - 6))
xdotool click 1
poll 20 frame_shown "$TARGET" || fail "a click on the timeline did not show frame $TARGET"
keep_shot "$WORK/shown.png" viewer-sought
hold_key period
poll 20 frame_shown $((TARGET + 1)) || fail "a period did not step to frame $((TARGET + 1))"
hold_key comma
hold_key comma
poll 20 frame_shown $((TARGET - 1)) || fail "two commas did not step back to frame $((TARGET - 1))"
hold_key Home
poll 20 frame_shown 1 || fail "Home did not go back to the first frame"

# The pace: frames a second at x1, then at x4 ("]" twice), read from the flips' own times in the
# frame log. The game writes that log in bursts of 60 lines, so the 70 flips after the lines
# already there may still be from before the key; the 120 after them are timed.
log_holds() { [ "$(frames_in "$WORK/frames.log")" -ge "$1" ]; }
rate() {
  local from
  from=$(($(frames_in "$WORK/frames.log") + 70))
  poll 60 log_holds $((from + 121)) || { echo 0; return; }
  python3 -c 'import sys
times = [int(line) for line in open(sys.argv[1])]
start = int(sys.argv[2])
print(round(120e6 / (times[start + 120] - times[start])))' "$WORK/frames.log" "$from"
}
hold_key k
NORMAL=$(rate)
hold_key bracketright
hold_key bracketright
FAST=$(rate)
echo "frames a second: $NORMAL at x1, $FAST at x4"
[ "$NORMAL" -ge 20 ] || fail "the replay at x1 showed $NORMAL frames a second"
# x4 asks for 240 frames a second: about four times x1's on a machine with the time to spare, and
# still plainly more than x1's when other programs leave the game a fraction of it.
python3 -c "import sys; sys.exit(0 if $FAST >= 1.25 * $NORMAL else 1)" ||
  fail "x4 showed $FAST frames a second, x1 $NORMAL"
hold_key k
hold_key bracketleft
hold_key bracketleft

hold_key F1
hold_key h
poll 20 still || fail "the replay did not stay paused"
window_picture "$WORK/help.png"
keep_shot "$WORK/help.png" viewer-help-and-hand
# The help box and the hand's panel are dark blue and black over the picture.
[ "$(convert "$WORK/help.png" -crop 300x60+250+260 +repage -fill white -fuzz 8% -opaque '#141432' -fill black \
      +opaque white -format '%[fx:mean > 0.3]' info:)" = "1" ] || fail "F1 drew no help"
hold_key F1
hold_key h

# Taking over, at a frame of play.
xdotool mousemove --window "$GAME_WINDOW" 300 $((592 - 6))
xdotool click 1
TAKEN_AT=$(frame_under 300)
poll 20 frame_shown "$TAKEN_AT" || fail "no frame $TAKEN_AT before taking over"
hold_key t
poll 20 grep -q "depuis l'image $TAKEN_AT ; la partie est enregistrée dans $TAKEN" "$WORK/game.log" ||
  fail "T did not say where the game is recorded"
played() { [ "$(frames_in "$WORK/frames.log")" -ge "$1" ]; }
NOW=$(frames_in "$WORK/frames.log")
for step in 1 2 3 4; do
  xdotool mousemove_relative -- -70 0
  sleep 0.2
  xdotool mousemove_relative -- 70 0
  sleep 0.2
done
poll 30 played $((NOW + 60)) || fail "the game taken over does not go on"
end_with_escape
"$REPLAY_TOOL" "$TAKEN" --frames 1 >"$WORK/taken.txt" 2>&1 || fail "the taken-over game does not replay"
grep -q "^end: the game ended after" "$WORK/taken.txt" || fail "the taken-over game did not replay whole: $(tail -1 "$WORK/taken.txt")"
diff <(grep '^frame ' "$WORK/figures.txt" | head -"$TAKEN_AT") <(grep '^frame ' "$WORK/taken.txt" | head -"$TAKEN_AT") \
  >/dev/null || fail "the first $TAKEN_AT frames of the taken-over game are not the original's"
echo "taken over at frame $TAKEN_AT: $(tail -1 "$WORK/taken.txt")"
echo "PASS"
