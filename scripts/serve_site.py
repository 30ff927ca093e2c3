#!/usr/bin/env python3
"""Serves the browser game's folder on 127.0.0.1 for `bash scripts/web.sh --serve`.

The port is PAVOLTA_WEB_PORT (8080 when unset); when another program holds it, the next free port
above it is taken and the address printed says which. Usage: serve_site.py FOLDER
"""
import errno
import functools
import http.server
import os
import sys

HOST = "127.0.0.1"
PORTS_TRIED = 20  # the asked port and the ones above it


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile the game as it downloads only when it comes as application/wasm.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}


def main():
    folder = sys.argv[1]
    asked = os.environ.get("PAVOLTA_WEB_PORT", "") or "8080"
    if not asked.isdigit() or not 1 <= int(asked) <= 65535:
        print(f"PAVOLTA_WEB_PORT={asked} is no port: give a number from 1 to 65535", file=sys.stderr)
        return 2
    first = int(asked)
    handler = functools.partial(SiteHandler, directory=folder)
    server = None
    for port in range(first, min(first + PORTS_TRIED, 65536)):
        try:
            server = http.server.ThreadingHTTPServer((HOST, port), handler)
            break
        except OSError as error:
            if error.errno != errno.EADDRINUSE:
                print(f"cannot serve on {HOST}:{port}: {error.strerror}; "
                      "choose another port with PAVOLTA_WEB_PORT=N", file=sys.stderr)
                return 1
    if server is None:
        print(f"ports {first} to {port} are all taken: choose a free one with "
              "PAVOLTA_WEB_PORT=N bash scripts/web.sh --serve", file=sys.stderr)
        return 1
    port = server.server_address[1]
    taken = "" if port == first else f"port {first} is taken; "
    print(f"Serving on http://{HOST}:{port}/ ({taken}PAVOLTA_WEB_PORT=N chooses another port; Ctrl+C stops)",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
