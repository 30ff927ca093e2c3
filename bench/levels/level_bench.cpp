// Prints what loading a level and drawing its bricks cost on the headless twin: load_level for
// bundled levels and for a level of 1001 bricks, draw_bricks per frame with 1001 bricks, and the
// level tool's check of the largest level the game accepts, beside a bounded play of it with
// every frame drawn and copied whole at its flip (how the check played before).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "level/level.h"
#include "level/level_format.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/software/software.h"
#include "present/present.h"
#include "shell/main_loop.h"
#include "shell/state/game_state.h"
#include "tools/levels/level_tool.h"
#include "tools/player/scripted_player.h"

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

// The largest level the game takes: a 4096 x 4096 field of 127 x 127 bricks, 1001 of them.
LevelDescription largest_level() {
  LevelDescription level;
  level.field_width = level.field_height = MAX_FIELD_SIDE;
  level.brick_width = level.brick_height = 127;
  level.backdrop.clear();
  const int columns = grid_columns_of(level);
  for (int cell = 0; cell < MAX_BRICKS; ++cell) {
    LevelBrick brick;
    brick.cell = cell;
    brick.type = 1 + cell % 11;
    brick.x = 4 + (cell % columns) * 127;
    brick.y = (cell / columns) * 127;
    level.bricks.push_back(brick);
  }
  return level;
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Seconds a frame of the scripted player's play takes with every frame drawn, and, when asked,
// the whole back buffer copied at each flip to keep the frame shown (without it, the flip keeps
// the frame shown as the window's present does, from the places that changed).
double seconds_per_frame_drawn(const LevelDescription& level, int frames, bool copied_whole) {
  headless_reset();
  reset_game_state();
  std::ofstream("nivo1.zor", std::ios::binary) << write_level(level);
  if (!start_game_from_title()) return 0;
  PlayerAim aim;
  Surface kept;
  const auto start = Clock::now();
  try {
    for (int i = 0; i < frames; ++i) {
      steer_player(aim);
      const int flips = bench().flips;
      run_pass();
      if (copied_whole && bench().flips != flips) kept = screen_surface();
      bench().sounds.clear();
      bench().random_requests.clear();
      bench().waits.clear();
      bench().texts.clear();
    }
  } catch (const HeadlessExit&) {
  }
  const double seconds = seconds_since(start) / frames;
  headless_reset();
  return seconds;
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

  const LevelDescription largest = largest_level();
  CheckReport report;
  const auto start = Clock::now();
  check_by_playing(largest, report);
  const double check_seconds = seconds_since(start);
  int frames = CHECK_FRAME_LIMIT;
  std::sscanf(report.findings.back().c_str(), "play: cleared in %d", &frames);
  std::sscanf(report.findings.back().c_str(), "not cleared: after %d", &frames);
  constexpr int BOUNDED_FRAMES = 1000;
  const double drawn = seconds_per_frame_drawn(largest, BOUNDED_FRAMES, true);
  const double composed = seconds_per_frame_drawn(largest, BOUNDED_FRAMES, false);
  std::printf("check of the largest level (4096 x 4096, 1001 bricks of 127 x 127): %s\n",
              report.findings.back().c_str());
  std::printf("  the check, drawing nothing:                             %8.2f s (%d frames, %.1f us a frame)\n",
              check_seconds, frames, check_seconds / frames * 1e6);
  std::printf(
      "  drawing every frame and copying it at each flip:        %8.2f s (%.1f us a frame over %d frames, "
      "times %d)\n",
      drawn * frames, drawn * 1e6, BOUNDED_FRAMES, frames);
  std::printf("  ratio:                                                  %8.1f x\n", drawn * frames / check_seconds);
  std::printf("  a play frame drawn as the window draws it (no whole copy): %.1f us a frame over %d frames\n",
              composed * 1e6, BOUNDED_FRAMES);
  std::filesystem::current_path(game_folder);
  std::filesystem::remove_all(scratch);
  return 0;
}
