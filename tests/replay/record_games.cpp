// Records the scripted games kept under tests/recordings, on the headless twin, from the bundled
// levels. Run it only to re-record them on purpose (see the README), then write their figures.
// Usage: record_games GAME_FOLDER OUTPUT_FOLDER
//        record_games GAME_FOLDER FILE LEVELS [FRAMES]
//            one game through the first LEVELS levels and FRAMES frames (60 unless given) of the
//            next, for the browser tests, which replay it in the page; LEVELS 0 plays level 1 alone
//            for FRAMES frames, the ball kept in play, for the page's benchmark
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/headless/headless.h"
#include "shell/state/game_state.h"
#include "tests/replay/recorded_game.h"

namespace {

namespace fs = std::filesystem;

struct KeptGame {
  const char* name;
  int levels;  // bundled levels 1..levels in the game's folder
  ScriptedGame script;
};

ScriptedGame lost_ball() {
  ScriptedGame script;
  script.lose_ball_after = 400;
  script.frames_in_last_level = 3000;
  return script;
}

ScriptedGame first_level_cleared() {
  ScriptedGame script;
  script.levels_to_reach = 2;
  script.frames_in_last_level = 300;
  return script;
}

// Records one game in a folder of its own with only the levels it may reach, as a player's would be.
bool record_kept(const fs::path& game_folder, const fs::path& file, const KeptGame& kept) {
  const fs::path output = file.parent_path();
  const fs::path folder = fs::temp_directory_path() / ("pavolta-record-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(game_folder)) {
    const std::string name = entry.path().filename().string();
    const bool level = name.rfind("nivo", 0) == 0 && entry.path().extension() == ".zor";
    if (name.rfind("fond", 0) == 0 || level) fs::copy_file(entry.path(), folder / name);
  }
  for (int n = kept.levels + 1; fs::exists(folder / ("nivo" + std::to_string(n) + ".zor")); ++n)
    fs::remove(folder / ("nivo" + std::to_string(n) + ".zor"));
  fs::current_path(folder);
  headless_reset();
  reset_game_state();
  const GameRecord record = record_scripted_game(file.string(), kept.script);
  fs::current_path(output);
  fs::remove_all(folder);
  if (!record.finished) {
    std::fprintf(stderr, "record_games: %s did not finish\n", kept.name);
    return false;
  }
  std::printf("%s: %zu frames, %ju bytes\n", file.c_str(), record.digests.size(), std::uintmax_t(fs::file_size(file)));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 || argc == 5) {
    const int levels = std::atoi(argv[3]);
    const int frames = argc == 5 ? std::atoi(argv[4]) : 60;
    if (levels < 0 || levels > 99 || frames < 1 || frames > 400000) return 2;
    KeptGame kept = {"levels", levels + 1, ScriptedGame{}};
    kept.script.levels_to_reach = levels + 1;
    kept.script.frames_in_last_level = frames;
    kept.script.frame_limit = 400000;
    return record_kept(fs::absolute(argv[1]), fs::absolute(argv[2]), kept) ? 0 : 1;
  }
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: record_games GAME_FOLDER OUTPUT_FOLDER | record_games GAME_FOLDER FILE LEVELS [FRAMES]\n");
    return 2;
  }
  const fs::path game_folder = fs::absolute(argv[1]), output = fs::absolute(argv[2]);
  const KeptGame games[] = {
      {"nivo1-lost-ball", 1, lost_ball()},
      {"nivo1-cleared", 2, first_level_cleared()},
  };
  for (const KeptGame& kept : games)
    if (!record_kept(game_folder, output / (std::string(kept.name) + ".pavrec"), kept)) return 1;
  return 0;
}
