// Shared helpers of the play tests.
#include "tests/play_core/play_fixture.h"

#include "platform/platform.h"

namespace {

void paint_disc(int sprite) {
  // Rows of a 20-pixel disc centred between columns 16 and 17 and rows 15 and 16 of the sprite.
  for (int row = 0; row < 20; ++row) {
    const double dy = row - 9.5;
    int half = 0;
    while ((half + 0.5) * (half + 0.5) + dy * dy <= 100.0) ++half;
    sprite_fill_rect(sprite, 17 - half, 6 + row, 2 * half, 1, 40, 220, 230);
  }
}

}  // namespace

void paint_stand_in_pictures() {
  if (game.ball_picture == 0) paint_disc(SPRITE_BALL);
  if (game.piercing_ball_picture == 0) paint_disc(SPRITE_PIERCING_BALL);
  if (game.small_paddle_picture == 0) sprite_fill_rect(SPRITE_SMALL_PADDLE, 0, 0, 48, 8, 200, 200, 60);
  if (game.big_paddle_picture == 0) sprite_fill_rect(SPRITE_BIG_PADDLE, 0, 0, 96, 8, 200, 200, 60);
  for (int k = 0; k < game.brick_count; ++k) {
    const int type = game.brick_type[k];
    if (type >= 1 && type <= BRICK_TYPE_COUNT && game.brick_picture[type] == 0)
      sprite_fill_rect(k, 1, 1, game.brick_width - 2, game.brick_height - 2, 180, 40 + 10 * type, 40);
  }
}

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
