#!/usr/bin/env bash
# Installs the Debian packages Pavolta needs to build, play and test, skipping those already present.
set -eu

packages=(
  cmake make g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libjpeg62-turbo-dev zlib1g-dev libfontconfig-dev fonts-dejavu-core libpng-dev
  libgtest-dev
  xvfb xfonts-base xdotool xclip imagemagick x11-utils sox python3
  openbox metacity zenity
  clang libclang-rt-14-dev clang-format
  desktop-file-utils appstream lintian dpkg-dev man-db file
  gettext
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  run=()
else
  run=(sudo)
fi

echo "Installing: ${missing[*]}"
"${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -q
"${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
