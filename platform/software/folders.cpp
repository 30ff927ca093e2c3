// Making the folders the game keeps its settings in: every missing folder of a path is created,
// private to its owner, as the desktop's conventions ask for per-user folders. Listing the
// folders inside one, for the level sets a player keeps.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/recording/recording.h"

namespace {

bool is_folder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int made_folder(const std::string& full) {
  if (full.empty()) return 0;
  for (std::size_t slash = full.find('/', 1);; slash = full.find('/', slash + 1)) {
    const std::string part = full.substr(0, slash);
    if (!part.empty() && !is_folder(part) && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return 0;
    if (slash == std::string::npos) break;
  }
  return is_folder(full) ? 1 : 0;
}

}  // namespace

int make_folder(const char* path) {
  int answer = 0;
  if (replay_folder_made(answer)) return answer;  // a replay makes no folder: it says what the recorded game was told
  answer = made_folder(path ? path : "");
  recording_folder_made(answer);
  return answer;
}

std::vector<std::string> folders_inside(const char* path) {
  std::vector<std::string> names;
  const std::string folder = path ? path : "";
  DIR* listing = folder.empty() ? nullptr : opendir(folder.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    if (is_folder(folder + "/" + name)) names.push_back(name);
  }
  closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

std::string platform_command_choice(const std::string& live) { return recording_answer(live, true); }
