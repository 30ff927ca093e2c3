# use_gradient_backdrop [LEVEL_FILE]: gives the level (default: the session's nivo1.zor) the
# pattern backdrop of gradient.py, so a screenshot can be checked pixel by pixel against what the
# game must show. Source it after game_session.sh and call it after session_begin.
use_gradient_backdrop() {
  local level="${1:-$GAME_DIR/nivo1.zor}"
  python3 "$(dirname "${BASH_SOURCE[0]}")/gradient.py" write "$GAME_DIR/fond.bmp"
  # The level's last line names its backdrop; the plain level's is empty.
  truncate -s -2 "$level"
  printf 'fond.bmp\r\n' >>"$level"
}
