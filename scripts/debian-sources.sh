# Fetching the Debian sources of the libraries the desktop game is built with, for the builds that
# compile them again for another platform (the browser, Windows). Sourced by those scripts; it
# defines two functions and runs nothing.

# Source package name and version of the Debian package that provides each library on this
# machine, one "name=version" a line: the other builds use the very same versions as the desktop.
library_sources() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${source:Package}=${source:Version}\n' "$p"
  done
}

# apt with a private configuration below the folder $1 that adds source entries for the archives
# the machine already uses, so the machine's own sources and lists are never touched. The other
# arguments go to apt-get ("update", "source NAME=VERSION...").
private_apt() {
  local apt_dir=$1/apt sandbox=()
  shift
  # apt's download user could not write into a private home folder.
  [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
  python3 - "$apt_dir/sources.list" <<'EOF'
import glob, re, sys
lines = []
def add(uris, suites, comps, signed):
    for uri in uris:
        if "debian" not in uri:
            continue
        for suite in suites:
            opt = f"[signed-by={signed}] " if signed else ""
            lines.append(f"deb-src {opt}{uri} {suite} {' '.join(comps)}")
for path in glob.glob("/etc/apt/sources.list.d/*.sources"):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or ":" not in line:
                continue
            key, _, value = line.partition(":")
            fields[key.strip().lower()] = value.split()
        if "deb" in fields.get("types", []) and fields.get("enabled", ["yes"])[0] != "no":
            add(fields.get("uris", []), fields.get("suites", []), fields.get("components", []),
                (fields.get("signed-by") or [""])[0])
for path in ["/etc/apt/sources.list"] + glob.glob("/etc/apt/sources.list.d/*.list"):
    try:
        text = open(path).read()
    except OSError:
        continue
    for line in text.splitlines():
        m = re.match(r"\s*deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)", line)
        if m:
            signed = re.search(r"signed-by=(\S+?)[\s\]]", m.group(1) or "")
            add([m.group(2)], [m.group(3)], m.group(4).split(), signed.group(1) if signed else "")
open(sys.argv[1], "w").write("\n".join(sorted(set(lines))) + "\n")
EOF
  apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts" \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
    "${sandbox[@]}" -q "$@"
}
