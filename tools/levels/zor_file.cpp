// Reading and writing the level tool's files. Level files go through the game's own parser, so
// the tool refuses exactly what the game refuses, in the game's words.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/platform.h"
#include "shell/files/game_files.h"
#include "tools/levels/level_tool.h"
#include "tools/words/tool_words.h"

// From the installed tool's folder to the installed levels, e.g. "../share/games/pavolta".
#ifndef PAVOLTA_DATA_FROM_TOOLS
#define PAVOLTA_DATA_FROM_TOOLS "../share/games/pavolta"
#endif

std::string tool_bundled_folder() {
  std::error_code error;
  const std::filesystem::path tool = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  return bundled_folder_of(tool.parent_path().string(), PAVOLTA_DATA_FROM_TOOLS);
}

ParsedLevel read_level_file(const std::string& path, std::string& bytes) {
  // Read as the game reads it, by the same call, so a file too long for the game is cut where the
  // game cuts it and the tool takes no more memory than the game.
  if (file_read_whole(path.c_str(), bytes) < 0) {
    ParsedLevel missing;
    missing.refusal = std::string("c'etait le dernier nivo !! ") + _("(the game cannot open this file)");
    return missing;
  }
  return parse_level(bytes, std::filesystem::path(path).filename().string(), 0, true);
}

std::string read_whole_file(const std::string& path, bool& ok) {
  // Looked at before opening: a FIFO would hold the tool, a device may never end, and a file
  // larger than the game would ever read is no level maker's file.
  std::error_code error;
  ok = std::filesystem::is_regular_file(path, error) &&
       std::filesystem::file_size(path, error) <= std::uintmax_t(FILE_READ_LIMIT) && !error;
  if (!ok) return "";
  std::ifstream file(path, std::ios::binary);
  ok = bool(file);
  std::stringstream text;
  if (ok) text << file.rdbuf();
  return text.str();
}
