# install_into BUILD_DIR DESTDIR: installs the build with the prefix /usr below DESTDIR, quietly.
install_into() {
  DESTDIR="$2" cmake --install "$1" --prefix /usr >"$2.log" 2>&1 || { cat "$2.log"; return 1; }
}

# expected_files SOURCE_DIR: every file the install must hold, relative to the prefix, sorted.
# The bundled levels, the second set and the backdrops they name come from the level sources.
expected_files() {
  local source=$1 level id=io.github.pavolta.Pavolta size
  {
    echo games/pavolta
    echo bin/pavolta-levels
    echo libexec/pavolta/pavolta-level-editor
    echo bin/pavolta-backdrops
    echo bin/pavolta-replay
    for level in "$source"/levels/nivo*.txt; do
      echo "share/games/pavolta/$(basename "$level" .txt).zor"
      awk '$1 == "backdrop" && NF > 1 {print "share/games/pavolta/" $2}' "$level"
    done
    for level in "$source"/levels/eclair/nivo*.txt; do
      echo "share/games/pavolta/sets/eclair/$(basename "$level" .txt).zor"
      awk '$1 == "backdrop" && NF > 1 {print "share/games/pavolta/sets/eclair/" $2}' "$level"
    done
    echo share/games/pavolta/sets/eclair/set.txt
    echo "share/applications/$id.desktop"
    echo "share/metainfo/$id.metainfo.xml"
    for size in 16 32 48 64 128 256; do echo "share/icons/hicolor/${size}x$size/apps/$id.png"; done
    echo share/man/man6/pavolta.6.gz
    echo share/man/man1/pavolta-levels.1.gz
    echo share/man/man1/pavolta-backdrops.1.gz
    echo share/man/man1/pavolta-replay.1.gz
    echo share/man/en/man6/pavolta.6.gz
    echo share/man/en/man1/pavolta-levels.1.gz
    echo share/man/en/man1/pavolta-backdrops.1.gz
    echo share/man/en/man1/pavolta-replay.1.gz
    for doc in README.md LICENSE copyright changelog.gz; do echo "share/doc/pavolta/$doc"; done
    echo share/lintian/overrides/pavolta
    echo share/locale/fr/LC_MESSAGES/pavolta.mo
  } | LC_ALL=C sort -u
}

# files_below FOLDER: every file below a folder, relative to it, sorted.
files_below() { (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort); }
