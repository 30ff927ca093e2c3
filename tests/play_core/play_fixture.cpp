// The fixture family of the play tests.
#include "tests/play_core/play_fixture.h"

#include <algorithm>
#include <string>

#include "platform/input/input_front.h"
#include "platform/platform.h"
#include "platform/software/software.h"
#include "shell/state/game_state.h"
#include "tools/assetgen/formats.h"

// The platform takes pointer movement as a step, so the target is turned into a difference: from
// 300, point_at(120) queues -180. The step is assigned, not added, so the last call before a pass
// wins.
void point_at(int x) { bench().pending_dx = x - input_front().pointer_x; }

// Replaces whatever was still queued; the supply is finite, at 4000 answers.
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
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(run_passes(1), STILL_RUNNING);
    // Stopping at the launch frame leaves the ball on the paddle, before its first free move.
    if (game.launch_latch == 1 && game.ball_held == 0) break;
  }
  ASSERT_EQ(game.launch_latch, 1);
  ASSERT_EQ(game.ball_held, 0);
  bench().button = 0;
}

void stage_ball_after_move(int x, int y, int dx, int dy) {
  game.ball_dx = dx;
  game.ball_dy = dy;
  // The pass adds the step before it tests contacts, so it is taken off here: (410, 535) with step
  // (2, 2) is stored as (408, 533).
  game.ball_x = x - dx;
  game.ball_y = y - dy;
}

std::size_t sounds_mark() { return bench().sounds.size(); }

std::vector<int> pass_sounds() {
  const std::size_t first = bench().sounds.size();
  // EXPECT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(run_passes(1), STILL_RUNNING);
  return sounds_since(first);
}

LevelSpec level_with_bricks(const std::vector<BrickSpec>& bricks) {
  LevelSpec level;
  level.bricks = bricks;
  return level;
}

namespace {

void fill_framed(int sprite, int width, int height) {
  sprite_fill_rect(sprite, 0, 0, width, height, 0, 0, 0);
  sprite_fill_rect(sprite, 1, 1, width - 2, height - 2, 200, 120, 40);
}

}  // namespace

void paint_ball_shapes() {
  for (int sprite : {SPRITE_BALL, SPRITE_PIERCING_BALL}) {
    sprite_fill_rect(sprite, 0, 0, 32, 32, 0, 0, 0);
    sprite_fill_rect(sprite, 7, 6, 20, 20, 0, 200, 255);
  }
}

void paint_paddle_shapes(bool armed) {
  const int rows = armed ? 16 : 8;
  for (int sprite : {SPRITE_SMALL_PADDLE, SPRITE_BIG_PADDLE}) {
    const int width = sprite == SPRITE_SMALL_PADDLE ? SMALL_PADDLE_WIDTH : BIG_PADDLE_WIDTH;
    // Blanking all 16 rows first removes the lower 8 when an armed paddle is painted plain again.
    sprite_fill_rect(sprite, 0, 0, width, 16, 0, 0, 0);
    sprite_fill_rect(sprite, 0, 0, width, rows, 90, 90, 220);
  }
}

void paint_atom_shape() {
  sprite_fill_rect(SPRITE_ATOM, 0, 0, 32, 32, 0, 0, 0);
  sprite_fill_rect(SPRITE_ATOM, 8, 8, 16, 16, 230, 30, 30);
}

void paint_capsule_shape() { fill_framed(SPRITE_CAPSULE, 32, 32); }
void paint_missile_shape() { fill_framed(SPRITE_MISSILE, 16, 16); }

void paint_brick_shapes() {
  // Brick k uses sprite k, and count and size come from the game, so a level must be loaded first.
  for (int k = 0; k < game.brick_count; ++k) fill_framed(k, game.brick_width, game.brick_height);
}

int register_solid_picture(int number, int width, int height, uint32_t colour) {
  const std::vector<uint32_t> pixels(std::size_t(width) * std::size_t(height), colour);
  const Bytes bmp = bmp_image(image_of_pixels(width, height, pixels));
  return picture_register_bmp(number, bmp.data(), bmp.size());
}

uint32_t sprite_pixel(int sprite, int x, int y) {
  const Surface* surface = sprite_surface(sprite);
  // 0 also stands for a missing surface, so it cannot be told from a black pixel.
  if (!surface || x < 0 || y < 0 || x >= surface->width || y >= surface->height) return 0;
  return surface->pixels[std::size_t(y) * surface->width + x];
}

bool screen_has_colour_in(int x, int y, int width, int height) {
  const Surface& screen = screen_surface();
  // The rectangle is clipped to the screen: x -5 with width 10 checks columns 0 to 4, and one
  // wholly outside gives false.
  for (int row = std::max(0, y); row < std::min(screen.height, y + height); ++row)
    for (int col = std::max(0, x); col < std::min(screen.width, x + width); ++col)
      if (screen.pixels[std::size_t(row) * screen.width + col] != 0) return true;
  return false;
}
