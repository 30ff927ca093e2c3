// Plays the whole bundled level set on the headless twin with a paddle that stays under the
// ball, and prints how many frames (and lost balls) each level took: a level that a careful
// player cannot clear in bounded time shows up here as "not cleared".
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "shell/game_state.h"
#include "shell/shell.h"

namespace {

constexpr int FRAME_LIMIT = 200000;  // per level; about 55 minutes of play at 60 frames a second

// Puts the pointer so that the paddle's centre is under the ball's centre.
void follow_ball() {
  const int target = game.ball_x + 16 - 24;
  bench().pending_dx = target - bench().pointer_x;
  bench().pending_dy = 0;
}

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
  if (argc > 3) bench().generator = unsigned(std::stoul(argv[3]));
  int level = 0, frames = 0, lost = 0, total = 0;
  try {
    start_up();
    run_pass();  // the first pass branches to the title screen
    bench().keys_held = {57};
    run_pass();
    bench().keys_held = {};
    level = game.level_number;
    bool ball_was_lost = false;
    for (;;) {
      follow_ball();
      bench().button = 1;
      run_pass();
      ++frames;
      ++total;
      if (game.ball_lost && !ball_was_lost) ++lost;
      ball_was_lost = game.ball_lost;
      if (game.level_number != level) {
        std::printf("level %2d: cleared in %7d frames, %d balls lost\n", level, frames, lost);
        level = game.level_number;
        frames = lost = 0;
        if (level > last_level) break;
      } else if (frames > FRAME_LIMIT) {
        std::printf("level %2d: NOT CLEARED after %d frames (%d bricks left)\n", level, frames,
                    game.remaining_bricks - game.indestructible_count);
        return 1;
      }
    }
  } catch (const HeadlessExit& exit) {
    // Clearing the last level asks for the next file in the same frame, which ends the game.
    if (level > 0 && frames > 0) std::printf("level %2d: cleared in %7d frames, %d balls lost\n", level, frames, lost);
    std::printf("%d frames in all\n", total);
    std::printf("the set ends with \"%s\" (status %d)\n",
                bench().boxes.empty() ? "" : bench().boxes.back().text.c_str(), exit.status);
  }
  std::filesystem::current_path(game_folder);
  std::filesystem::remove_all(scratch);
  return 0;
}
