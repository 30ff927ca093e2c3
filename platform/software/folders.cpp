// Making the folders the game keeps its settings in: every missing folder of a path is created,
// private to its owner, as the desktop's conventions ask for per-user folders. Listing the
// folders inside one, for the level sets a player keeps.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/software/software.h"

int make_folder(const char* path) {
  int answer = 0;
  if (replay_folder_made(answer)) return answer;  // a replay makes no folder: it says what the recorded game was told
  answer = create_folders(path ? path : "") ? 1 : 0;
  recording_folder_made(answer);
  return answer;
}

std::vector<std::string> folders_inside(const char* path) {
  std::vector<std::string> names = listed_folders(path ? path : "");
  std::sort(names.begin(), names.end());
  return names;
}

std::string platform_command_choice(const std::string& live) { return recording_answer(live, true); }
