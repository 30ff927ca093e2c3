// Shared helpers of the play tests.
#include "tests/play_core/play_fixture.h"

#include "platform/platform.h"

void point_at(int x) { bench().pending_dx = x - bench().pointer_x; }

void answer_every_draw(int value) { bench().queued_random.assign(4000, value); }

int draws_of(int n, std::size_t first) {
  int count = 0;
  for (std::size_t i = first; i < bench().random_requests.size(); ++i)
    if (bench().random_requests[i] == n) ++count;
  return count;
}

void launch_ball() {
  bench().button = 1;
  // The loop head samples the reading of the pass before, so the press counts one pass late;
  // a latch left over from the level before is sampled anew first.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(run_passes(1), STILL_RUNNING);
    if (game.launch_latch == 1 && game.ball_held == 0) break;
  }
  ASSERT_EQ(game.launch_latch, 1);
  ASSERT_EQ(game.ball_held, 0);
  bench().button = 0;
}

void stage_ball_after_move(int x, int y, int dx, int dy) {
  game.ball_dx = dx;
  game.ball_dy = dy;
  game.ball_x = x - dx;
  game.ball_y = y - dy;
}

std::vector<int> pass_sounds() {
  const std::size_t first = bench().sounds.size();
  EXPECT_EQ(run_passes(1), STILL_RUNNING);
  return sounds_since(first);
}

LevelSpec level_with_bricks(const std::vector<BrickSpec>& bricks) {
  LevelSpec level;
  level.bricks = bricks;
  return level;
}
