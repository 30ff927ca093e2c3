/*
 * Gives benchmarks a clock, a game script and a scratch folder, which becomes the process's
 * current folder until the matching leave call deletes it.
 */
#include "bench/support/long_game.h"

#include <unistd.h>

namespace fs = std::filesystem;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

fs::path enter_copy_of_levels(const fs::path& game_folder, const std::string& purpose) {
  const fs::path folder = fs::temp_directory_path() / ("pavolta-bench-" + purpose + "-" + std::to_string(getpid()));
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(game_folder)) {
    const std::string name = entry.path().filename().string();
    // Matches at position 0 only: nivo3.zor is copied, nivo3.txt is not; fond files pass with any
    // extension.
    if (name.rfind("fond", 0) == 0 || (name.rfind("nivo", 0) == 0 && entry.path().extension() == ".zor"))
      fs::copy_file(entry.path(), folder / name);
  }
  fs::current_path(folder);
  return folder;
}

void leave_copy_of_levels(const fs::path& game_folder, const fs::path& copy) {
  // A relative game_folder would resolve inside the copy, so callers pass an absolute one.
  fs::current_path(game_folder);
  fs::remove_all(copy);
}

ScriptedGame long_game(int frames) {
  ScriptedGame script;
  script.lose_ball_after = 2000;
  script.levels_to_reach = 16;
  script.frame_limit = frames;
  return script;
}
