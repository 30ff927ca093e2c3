#!/usr/bin/env bash
# The desktop game's side of the title-frame check: replays a recording in its window under Xvfb,
# held at one frame of the title screen (the game stops itself once that frame is in the window,
# since the title's stars never stand still), and keeps that frame as the window shows it,
# 800 x 592 RGB bytes.
# Usage: native_title_frame.sh DESKTOP_BUILD RECORDING FRAME_NUMBER FRAME_OUT
set -u
here=$(dirname "$(realpath "$0")")
frame_out=$(realpath "$4")
folder=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-title-frame-XXXXXX")
trap 'rm -rf "$folder"' EXIT
bash "$here/native_held_frames.sh" "$1" "$2" "$3" "$folder" || exit 1
cp "$folder/frame-$3.rgb" "$frame_out"
