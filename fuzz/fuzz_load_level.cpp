// Fuzz target: any bytes as a level file, loaded the way the game loads nivo1.zor, then drawn.
// A refusal ends the game through the headless twin's exit; anything else must just load.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "level/level.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "present/present.h"
#include "shell/state/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file_name = "fuzz-level-" + std::to_string(getpid()) + ".zor";
  std::FILE* file = std::fopen(file_name.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  // The built-in pictures are decoded once; every run starts from a fresh record and bench.
  static const auto pictures = [] {
    headless_reset();
    register_assets();
    std::array<int32_t, BRICK_TYPE_COUNT + 1> handles;
    std::copy(std::begin(game.brick_picture), std::end(game.brick_picture), handles.begin());
    return handles;
  }();
  bench() = HeadlessBench();
  reset_game_state();
  std::copy(pictures.begin(), pictures.end(), std::begin(game.brick_picture));
  game.level_file_name = file_name;
  game.window_open = 0;
  try {
    load_level();
    draw_backdrop();
    draw_bricks();
  } catch (const HeadlessExit&) {
  }
  close_all_files();
  return 0;
}
