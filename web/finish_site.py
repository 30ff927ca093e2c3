#!/usr/bin/env python3
"""Finishes the built site: writes its service worker with this build's version (a digest of
every file it serves) and the list of files to keep, then puts a .gz and a .br copy beside each
file that shrinks, for a static host that serves them as they are asked for.
Usage: finish_site.py SERVICE_WORKER_TEMPLATE SITE_DIR"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

template, site = sys.argv[1], sys.argv[2]
WORKER = "sw.js"
COMPRESSED = (".gz", ".br")


def served_files():
    return sorted(name for name in os.listdir(site)
                  if os.path.isfile(os.path.join(site, name)) and not name.endswith(COMPRESSED)
                  and name != WORKER and not name.startswith("."))


def write_if_changed(path, data):
    try:
        with open(path, "rb") as old:
            if old.read() == data:
                return
    except OSError:
        pass
    with open(path + ".tmp", "wb") as out:
        out.write(data)
    os.replace(path + ".tmp", path)


names = served_files()
digest = hashlib.sha256()
for name in names:
    digest.update(name.encode() + b"\0")
    with open(os.path.join(site, name), "rb") as f:
        digest.update(hashlib.sha256(f.read()).digest())
with open(template, encoding="utf-8") as f:
    worker = f.read()
# The page itself is kept under its own name; the worker is the browser's to fetch anew.
worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(names))
write_if_changed(os.path.join(site, WORKER), worker.encode("utf-8"))

brotli = shutil.which("brotli")
for name in names + [WORKER]:
    path = os.path.join(site, name)
    if name.endswith(".png"):
        continue  # already compressed
    stamp = os.stat(path).st_mtime
    gz = path + ".gz"
    if not os.path.exists(gz) or os.stat(gz).st_mtime < stamp:
        with open(path, "rb") as f:
            data = gzip.compress(f.read(), compresslevel=9, mtime=0)
        write_if_changed(gz, data)
    br = path + ".br"
    if brotli and (not os.path.exists(br) or os.stat(br).st_mtime < stamp):
        subprocess.run([brotli, "-f", "-q", "11", "-o", br, path], check=True)
