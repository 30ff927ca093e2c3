#!/usr/bin/env bash
# The server of `bash scripts/web.sh --serve`: on a port another program holds it serves on the
# next free one and says which in its one line, with no traceback; a free port asked for is the
# one served; a port that is no number is refused in one line. Usage: serve_port_test.sh SOURCE_DIR
set -u
SERVE="$1/scripts/serve_site.py"
# poll, shared with the window tests
source "$(dirname "$(realpath "$0")")/../support/window/game_session.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/pavolta-serve-XXXXXX")
SERVER_PID=""
HOLDER_PID=""
cleanup() {
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null
  [ -n "$HOLDER_PID" ] && kill "$HOLDER_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- the server said:"
  cat "$work/out" "$work/err" 2>/dev/null
  exit 1
}
mkdir -p "$work/site"
echo "le jeu" >"$work/site/index.html"

# Another program listens on a port the system gave it; its number is in held.
python3 -c '
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
import time
while True: time.sleep(60)
' "$work/held" &
HOLDER_PID=$!
poll 20 test -s "$work/held" || fail "no port could be held"
held=$(cat "$work/held")

# serve PORT: the server started on PORT; SERVED is the port its line names.
serve() {
  # The last server's line must not be taken for this one's before this one has opened the file.
  rm -f "$work/out" "$work/err"
  PAVOLTA_WEB_PORT=$1 python3 "$SERVE" "$work/site" >"$work/out" 2>"$work/err" &
  SERVER_PID=$!
  announced() { grep -q "^Serving on http://127.0.0.1:[0-9]*/" "$work/out"; }
  poll 20 announced || fail "no address was printed with PAVOLTA_WEB_PORT=$1"
  SERVED=$(sed -n 's|^Serving on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$work/out")
}
fetched() { python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1], timeout=10).read().decode(), end="")' "$1"; }
stop_server() { kill "$SERVER_PID" 2>/dev/null; wait "$SERVER_PID" 2>/dev/null; SERVER_PID=""; }

serve "$held"
[ "$SERVED" != "$held" ] || fail "the server says it serves on port $held, which another program holds"
grep -q "port $held is taken" "$work/out" || fail "the line does not say that port $held is taken: $(cat "$work/out")"
grep -q "PAVOLTA_WEB_PORT" "$work/out" || fail "the line does not name PAVOLTA_WEB_PORT"
[ "$(fetched "http://127.0.0.1:$SERVED/index.html")" = "le jeu" ] || fail "port $SERVED does not serve the folder"
kill -0 "$SERVER_PID" 2>/dev/null || fail "the server ended"
! grep -q Traceback "$work/err" || fail "the server printed a traceback"
stop_server
echo "port $held taken: served on $SERVED and said so"

# A free port asked for is the one served. A port the system has just called free can be taken
# again by then (other programs connect meanwhile), so a few are tried.
kill "$HOLDER_PID"
wait "$HOLDER_PID" 2>/dev/null
HOLDER_PID=""
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
for try in 1 2 3 4 5; do
  asked=$(free_port)
  serve "$asked"
  [ "$SERVED" = "$asked" ] && break
  grep -q "port $asked is taken" "$work/out" || fail "the free port $asked was not served, and not said to be taken"
  stop_server
done
[ "$SERVED" = "$asked" ] || fail "five free ports asked for were each served elsewhere"
! grep -q "taken" "$work/out" || fail "a free port was said to be taken: $(cat "$work/out")"
[ "$(fetched "http://127.0.0.1:$SERVED/index.html")" = "le jeu" ] || fail "port $SERVED does not serve the folder"
stop_server
echo "free port $asked: served there"

PAVOLTA_WEB_PORT=eighty python3 "$SERVE" "$work/site" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -ne 0 ] || fail "PAVOLTA_WEB_PORT=eighty was served"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q PAVOLTA_WEB_PORT "$work/err" ||
  fail "PAVOLTA_WEB_PORT=eighty is not refused in one line naming the variable"
echo "PAVOLTA_WEB_PORT=eighty: refused in one line"
echo PASS
