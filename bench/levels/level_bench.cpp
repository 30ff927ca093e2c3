// Prints what loading a level and drawing its bricks cost on the headless twin: load_level for
// bundled levels and for a level of 1001 bricks, and draw_bricks per frame with 1001 bricks.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "level/level.h"
#include "level/level_format.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "present/present.h"
#include "shell/game_state.h"

namespace {

using Clock = std::chrono::steady_clock;

// 1001 bricks of every type over a 1024 x 768 field of 32 x 16 cells (1536 cells).
std::string level_of_1001_bricks() {
  LevelDescription level;
  level.field_width = 1024;
  level.field_height = 768;
  level.backdrop.clear();
  for (int cell = 0; cell < 1001; ++cell) {
    LevelBrick brick;
    brick.cell = cell;
    brick.type = 1 + cell % 11;
    brick.x = 4 + (cell % 32) * 32;
    brick.y = (cell / 32) * 16;
    level.bricks.push_back(brick);
  }
  return write_level(level);
}

void fresh_game() {
  headless_reset();
  reset_game_state();
  register_assets();
}

double time_loads(const std::string& file_name, int loads) {
  fresh_game();
  game.level_file_name = file_name;
  game.window_open = 0;
  load_level();  // opens the screen, as the first load of a run does
  game.window_open = 1;
  const auto start = Clock::now();
  for (int i = 0; i < loads; ++i) load_level();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / loads;
}

double time_draws(int frames) {
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) draw_bricks();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string game_folder = std::filesystem::absolute(argc > 1 ? argv[1] : ".");
  const std::string scratch = std::filesystem::temp_directory_path() / "pavolta-level-bench";
  std::filesystem::create_directories(scratch);
  for (const char* name : {"nivo1.zor", "nivo16.zor"})
    std::filesystem::copy_file(game_folder + "/" + name, scratch + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  for (const auto& entry : std::filesystem::directory_iterator(game_folder))
    if (entry.path().filename().string().rfind("fond", 0) == 0)
      std::filesystem::copy_file(entry.path(), scratch + "/" + entry.path().filename().string(),
                                 std::filesystem::copy_options::overwrite_existing);
  std::ofstream(scratch + "/nivo1001.zor", std::ios::binary) << level_of_1001_bricks();
  std::filesystem::current_path(scratch);

  std::printf("load_level, bundled level 1 (24 bricks, JPEG backdrop):   %8.1f us\n", time_loads("nivo1.zor", 200));
  std::printf("load_level, bundled level 16 (229 bricks, BMP backdrop):  %8.1f us\n", time_loads("nivo16.zor", 200));
  std::printf("load_level, 1001 bricks, no backdrop:                     %8.1f us\n", time_loads("nivo1001.zor", 200));
  std::printf("draw_bricks, 1001 bricks standing (1024 x 768 screen):    %8.2f us per frame\n", time_draws(5000));
  for (int k = 0; k < game.brick_count; ++k) game.brick_x[k] = game.brick_y[k] = game.field_height + 50;
  std::printf("draw_bricks, 1001 bricks parked:                          %8.2f us per frame\n", time_draws(5000));
  std::filesystem::current_path(game_folder);
  std::filesystem::remove_all(scratch);
  return 0;
}
