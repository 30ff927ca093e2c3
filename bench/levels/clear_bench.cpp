// Plays the whole bundled level set on the headless twin with the scripted player, whose paddle
// stays under the ball, and prints how many frames (and lost balls) each level took: a level
// that a careful player cannot clear in bounded time shows up here as "NOT CLEARED".
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "shell/state/game_state.h"
#include "tools/player/scripted_player.h"

namespace {

constexpr int FRAME_LIMIT = 200000;  // per level; about 55 minutes of play at 60 frames a second

}  // namespace

int main(int argc, char** argv) {
  const std::string game_folder = std::filesystem::absolute(argc > 1 ? argv[1] : ".");
  const int last_level = argc > 2 ? std::stoi(argv[2]) : 1000000;
  const std::string scratch =
      std::filesystem::temp_directory_path() / ("pavolta-clear-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch);
  for (const auto& entry : std::filesystem::directory_iterator(game_folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("nivo", 0) == 0 || name.rfind("fond", 0) == 0)
      std::filesystem::copy_file(entry.path(), scratch + "/" + name);
  }
  std::filesystem::current_path(scratch);
  headless_reset();
  reset_game_state();
  if (argc > 3) random_generator_set_state(uint32_t(std::stoul(argv[3])));
  int status = 0, total = 0;
  if (!start_game_from_title()) {
    std::printf("start-up ended the program\n");
    status = 1;
  }
  // Level by level in one run, as a player meets them: the faster ball, once on, stays on.
  while (status == 0) {
    const int level = game.level_number;
    const PlayOutcome outcome = play_levels(1, FRAME_LIMIT);
    total += outcome.frames;
    if (outcome.levels_cleared == 0) {
      std::printf("level %2d: NOT CLEARED after %d frames (%d bricks left)\n", level, outcome.frames,
                  game.remaining_bricks - game.indestructible_count);
      status = 1;
      break;
    }
    std::printf("level %2d: cleared in %7d frames, %d balls lost\n", level, outcome.frames, outcome.balls_lost);
    if (outcome.ended) {
      // Clearing the last level asks for the next file in the same frame, which ends the game.
      std::printf("%d frames in all\n", total);
      std::printf("the set ends with \"%s\"\n", outcome.last_box.c_str());
      break;
    }
    if (game.level_number > last_level) break;
  }
  std::filesystem::current_path(game_folder);
  std::filesystem::remove_all(scratch);
  return status;
}
