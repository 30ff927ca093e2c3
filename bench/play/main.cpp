// Play figures on the headless twin: the median cost of a play frame (logic and software
// drawing, no window) on a bundled level and on a level of 1001 bricks, and the time the
// scripted player takes to play through every bundled level.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "play/play.h"
#include "shell/state/game_state.h"
#include "tests/support/harness.h"
#include "tools/player/scripted_player.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path folder_in_use;

// Each figure runs on a fresh bench in its own temporary folder.
void fresh_folder() {
  if (!folder_in_use.empty()) {
    fs::current_path(folder_in_use.parent_path());
    fs::remove_all(folder_in_use);
  }
  char pattern[] = "/tmp/pavolta-bench-XXXXXX";
  folder_in_use = mkdtemp(pattern);
  fs::current_path(folder_in_use);
  headless_reset();
  reset_game_state();
}

int bundled_level_count() {
  int count = 0;
  while (fs::exists(fs::path(BUNDLED_LEVEL_DIR) / ("nivo" + std::to_string(count + 1) + ".zor"))) ++count;
  return count;
}

LevelSpec thousand_and_one_bricks() {
  LevelSpec level;
  level.field_width = 1024;
  level.field_height = 768;
  for (int i = 0; i < 1001; ++i) {
    const int type = 1 + i % 11;
    level.bricks.push_back({type == INDESTRUCTIBLE_TYPE ? 1 : type, 32 * (i % 32), 16 + 16 * (i / 32)});
  }
  return level;
}

// Median microseconds per play pass over `frames` passes, the ball in play under the player.
double median_frame_us(int frames) {
  std::vector<double> times;
  times.reserve(frames);
  for (int i = 0; i < frames; ++i) {
    const auto start = Clock::now();
    const PlayOutcome outcome = play_levels(1, 1);
    const auto stop = Clock::now();
    if (outcome.ended || outcome.levels_cleared > 0) break;
    times.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
  }
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The ball's brick loop alone, the ball where it touches none: every brick is tested.
double median_brick_loop_us(int rounds) {
  std::vector<double> times;
  const int x = game.ball_x, y = game.ball_y, dx = game.ball_dx, dy = game.ball_dy;
  for (int i = 0; i < rounds; ++i) {
    game.ball_x = game.field_width / 2;
    game.ball_y = game.field_height - 100;
    const auto start = Clock::now();
    hit_bricks();
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  game.ball_x = x, game.ball_y = y, game.ball_dx = dx, game.ball_dy = dy;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void report_frame_cost(const char* name, int frames) {
  if (!start_game_from_title()) {
    std::printf("%s: start-up ended the program\n", name);
    return;
  }
  play_levels(1, 60);  // serve and get going
  std::printf("%-28s %5d bricks: median %.1f us per play frame (%d frames)\n", name, game.brick_count,
              median_frame_us(frames), frames);
  std::printf("%-28s %5d bricks: median %.1f us for the ball's brick loop alone\n", name, game.brick_count,
              median_brick_loop_us(frames));
}

}  // namespace

int main() {
  const fs::path home = fs::current_path();
  const int bundled = bundled_level_count();

  if (bundled > 0) {
    fresh_folder();
    install_levels(BUNDLED_LEVEL_DIR, 1, 1);
    report_frame_cost("bundled nivo1.zor", 3000);
  } else {
    std::printf("no bundled levels in this build\n");
  }

  fresh_folder();
  write_file("nivo1.zor", level_bytes(thousand_and_one_bricks()));
  report_frame_cost("1001-brick level (1024x768)", 3000);

  if (bundled > 0) {
    fresh_folder();
    install_levels(BUNDLED_LEVEL_DIR, 1, bundled);
    if (start_game_from_title()) {
      const auto start = Clock::now();
      int frames = 0, lost = 0, cleared = 0;
      bool ended = false;
      // Level by level, so that a level the player cannot clear is named and does not take the whole budget.
      while (!ended && cleared < bundled) {
        const PlayOutcome outcome = play_levels(1, 200000, 30000);
        frames += outcome.frames;
        lost += outcome.balls_lost;
        ended = outcome.ended;
        if (outcome.levels_cleared == 0) {
          std::printf(
              "nivo%d.zor not cleared: no brick removed for 30000 frames, %d breakable left, ball at (%d, %d) steps "
              "(%d, %d)\n",
              game.level_number, game.remaining_bricks - game.indestructible_count, game.ball_x, game.ball_y,
              game.ball_dx, game.ball_dy);
          break;
        }
        cleared += 1;
      }
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      std::printf("play-through of %d bundled levels: %d cleared in %d frames (%.1f s), %d balls lost%s\n", bundled,
                  cleared, frames, seconds, lost, ended ? ", then the last-level message" : "");
    }
  }
  fs::current_path(home);
  if (!folder_in_use.empty()) fs::remove_all(folder_in_use);
  return 0;
}
