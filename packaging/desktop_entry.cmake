# Run by `cmake --install` (and by cpack): writes the menu entry with the full path of the game
# as installed, so that it starts from a prefix whose games/ folder is on nobody's PATH (such as
# ~/.local). Expects ENTRY_SOURCE, ENTRY_NAME, GAMES_DIR and APPLICATIONS_DIR, the last two below
# the prefix; CMAKE_INSTALL_PREFIX is the prefix of this install. The entry is written straight
# into the install's own folder, never into the build tree, so installs made at the same time
# (the tests', cpack's) share no file.
set(program "${CMAKE_INSTALL_PREFIX}/${GAMES_DIR}/pavolta")
if(IS_ABSOLUTE "${GAMES_DIR}")
  set(program "${GAMES_DIR}/pavolta")
endif()
# The desktop entry's own quoting: a path with a blank or a reserved character goes in double
# quotes, with '"', '`', '$' and '\' escaped there; then the value's own escape doubles every '\'
# and a '%' is written '%%'.
set(exec "${program}")
if(exec MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(DESKTOP_EXEC "${exec}")
set(applications "${CMAKE_INSTALL_PREFIX}/${APPLICATIONS_DIR}")
if(IS_ABSOLUTE "${APPLICATIONS_DIR}")
  set(applications "${APPLICATIONS_DIR}")
endif()
# As file(INSTALL) would: below DESTDIR, said, and listed in the install's manifest.
set(entry "$ENV{DESTDIR}${applications}/${ENTRY_NAME}")
message(STATUS "Installing: ${entry}")
configure_file("${ENTRY_SOURCE}" "${entry}" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
