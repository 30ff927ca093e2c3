# start_virtual_display WORK_FOLDER: starts Xvfb (1280 x 1024, 24 bits) on a free display number
# well above those people use, exports DISPLAY and sets xvfb_pid. Display numbers are tried from
# a random point so that runs side by side rarely meet; a number taken meanwhile is skipped.
start_virtual_display() {
  local work=$1 attempt number waited
  for ((attempt = 0; attempt < 50; attempt++)); do
    number=$((200 + (RANDOM + attempt * 7) % 700))
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    Xvfb ":$number" -screen 0 1280x1024x24 -noreset -nolisten tcp 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for ((waited = 0; waited < 600; waited++)); do
      if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
      if DISPLAY=":$number" xwininfo -root >/dev/null 2>&1; then
        export DISPLAY=":$number"
        return 0
      fi
      sleep 0.05
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  return 1
}
