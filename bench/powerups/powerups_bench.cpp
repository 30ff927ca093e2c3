// Frame cost of the busiest play frame on the headless twin: a 1001-brick level, the ball in
// play, a missile in flight (tested against every brick and six atoms per brick), six atoms
// drifting and a capsule falling. Prints the whole pass and the power-up steps on their own.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "level/level.h"
#include "level/level_format.h"
#include "platform/headless/headless.h"
#include "platform/input/input_front.h"
#include "platform/platform.h"
#include "play/play.h"
#include "shell/main_loop.h"
#include "shell/state/game_state.h"

namespace {

constexpr int FIELD_WIDTH = 1024, FIELD_HEIGHT = 768;
constexpr int BRICKS = 1001;
constexpr int GAP_COLUMN = 15;  // left free so the missile flies the whole height
constexpr int FRAMES = 3000;

std::string busy_level() {
  LevelDescription level;
  level.field_width = FIELD_WIDTH;
  level.field_height = FIELD_HEIGHT;
  const int cells = (FIELD_WIDTH / 32) * (FIELD_HEIGHT / 16);
  for (int cell = 0; cell < cells && int(level.bricks.size()) < BRICKS; ++cell) {
    const int column = cell % 32, row = cell / 32;
    if (column == GAP_COLUMN) continue;
    LevelBrick brick;
    brick.cell = cell;
    brick.type = 1 + int(level.bricks.size()) % 6;
    brick.x = column * 32 + 4;
    brick.y = 20 + row * 16;
    level.bricks.push_back(brick);
  }
  return write_level(level);
}

// Puts everything back where the worst case needs it, without touching what the frame costs.
void stage_busy_frame(int frame) {
  game.ball_x = 200 + frame % 200;
  game.ball_y = 620;
  game.ball_dy = -2;
  game.missiles_left = 20;
  if (game.missile_in_flight == 0 || game.missile_y < 40) {
    game.missile_in_flight = 1;
    game.missile_y = 700;
  }
  for (int k = 0; k < ATOM_COUNT; ++k) {
    game.atom_active[k] = 1;
    game.atom_x[k] = 40 + 150 * k;
    game.atom_y[k] = 560;
  }
  game.capsule_kind = CAPSULE_JAUNE;
  game.capsule_x = 900;
  game.capsule_y = 300;
}

template <typename Step>
double microseconds_per_call(Step step) {
  const auto begin = std::chrono::steady_clock::now();
  for (int frame = 0; frame < FRAMES; ++frame) {
    stage_busy_frame(frame);
    step();
  }
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(end - begin).count() / FRAMES;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/pavolta-bench-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  std::filesystem::current_path(folder);
  std::ofstream(folder + "/nivo1.zor", std::ios::binary) << busy_level();

  headless_reset();
  reset_game_state();
  try {
    start_up();
    run_pass();  // the title screen
    bench().keys_held = {KEY_SPACE};
    run_pass();
    bench().keys_held = {};
    bench().pending_dx = 464 - input_front().pointer_x;  // the missile column is the free one
    bench().button = 1;
    for (int i = 0; i < 4; ++i) run_pass();
  } catch (const HeadlessExit&) {
    std::fprintf(stderr, "the game ended during set-up\n");
    return 1;
  }
  std::printf("bricks %d, field %dx%d, latch %d, paddle_draw_x %d\n", game.brick_count, FIELD_WIDTH, FIELD_HEIGHT,
              game.launch_latch, game.paddle_draw_x);

  const double pass = microseconds_per_call([] {
    bench().queued_random.assign(16, 2);  // no entries, no capsule, steps kept
    run_pass();
    bench().sounds.clear();
    bench().waits.clear();
    bench().texts.clear();
  });
  const double missiles = microseconds_per_call([] { missile_step(); });
  const double atoms = microseconds_per_call([] {
    bench().queued_random.assign(6, 2);
    atom_step_all();
  });
  const double capsule = microseconds_per_call([] { capsule_step(); });
  const double ball = microseconds_per_call([] {
    bench().queued_random.assign(8, 2);
    update_ball();
  });
  const double bricks = microseconds_per_call([] { draw_bricks(); });
  const double show = microseconds_per_call([] {
    platform_flip();
    platform_clear_screen(0, 0, 0);
  });
  std::printf("whole play pass   %8.1f us\n", pass);
  std::printf("  missile_step    %8.1f us\n", missiles);
  std::printf("  atom_step_all   %8.1f us\n", atoms);
  std::printf("  capsule_step    %8.1f us\n", capsule);
  std::printf("  update_ball     %8.1f us\n", ball);
  std::printf("  draw_bricks     %8.1f us\n", bricks);
  std::printf("  flip and clear  %8.1f us\n", show);
  std::printf("bricks still standing %d of %d, missiles left %d\n", game.remaining_bricks, game.brick_count,
              game.missiles_left);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return 0;
}
