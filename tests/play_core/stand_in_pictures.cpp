// Stand-in pictures for the play tests and the benchmark, painted where a built-in picture is missing.
#include "tests/play_core/stand_in_pictures.h"

#include "platform/platform.h"
#include "shell/game_state.h"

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
