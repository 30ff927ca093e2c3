// Drawing the brick field: the level's backdrop picture, then every brick as an opaque copy
// 4 pixels left of where it collides. Parked bricks lie off the screen and draw nothing.
#include "level/level.h"
#include "platform/platform.h"
#include "shell/state/game_state.h"

void draw_backdrop() {
  if (game.backdrop_file_name.empty()) return;
  picture_draw(picture_handle(BACKDROP_IMAGE), 0, 0);
}

void draw_bricks() {
  for (int k = 0; k < game.brick_count; ++k) sprite_draw(k, game.brick_x[k] - BRICK_DRAW_SHIFT, game.brick_y[k]);
}
