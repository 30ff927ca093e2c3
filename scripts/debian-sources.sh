# Fetching the Debian sources of the libraries the desktop game is built with, and building the
# last of them, for the builds that compile them again for another platform (the browser,
# Windows). Sourced by those scripts; it defines functions and runs nothing.

# Installs those of the Debian packages named that are missing, waiting for apt's lock if another
# install holds it.
install_missing() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local run=()
  [ "$(id -u)" -eq 0 ] || run=(sudo)
  echo "Installing: ${missing[*]}"
  "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -q
  "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q \
    --no-install-recommends "${missing[@]}"
}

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

# HarfBuzz, SDL2_ttf over it and SDL2_mixer (WAV only), built and installed by the caller's
# `lib NAME SOURCE_FOLDER CMAKE_OPTION...` from the sources `src NAME` finds, once SDL2 and
# freetype are in the prefix. SDL2_ttf lays out its text with HarfBuzz, as Debian's own build
# does: without it some letter pairs of the title ("Fa", "Vu") would stand a pixel apart from the
# desktop game's.
build_text_and_sound_libraries() {
  lib harfbuzz "$(src harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF
  cmake --install "$work/build-harfbuzz" >/dev/null
  lib ttf "$(src libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON
  cmake --install "$work/build-ttf" >/dev/null
  lib mixer "$(src libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON
  cmake --install "$work/build-mixer" >/dev/null
}
