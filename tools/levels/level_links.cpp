// What may travel in a link: a level whose backdrop, if it names one, is a picture that comes with
// the game, so that whoever opens the link has it too.
#include <filesystem>

#include "shell/files/game_files.h"
#include "tools/levels/level_tool.h"

bool is_game_backdrop(const std::string& backdrop, const std::string& bundled_folder) {
  if (bundled_folder.empty() || backdrop.empty() || backdrop.find('/') != std::string::npos || backdrop == "." ||
      backdrop == "..")
    return false;
  const std::filesystem::path folder(bundled_folder);
  std::error_code error;
  if (std::filesystem::is_regular_file(folder / backdrop, error)) return true;
  for (const char* set : SHIPPED_SETS)
    if (std::filesystem::is_regular_file(folder / SETS_FOLDER / set / backdrop, error)) return true;
  return false;
}
