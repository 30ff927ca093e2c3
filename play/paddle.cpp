// The paddle: it follows the mouse pointer along the bottom of the field, answers the ball's
// contact found earlier in the frame, holds the resting ball, and is drawn over the ball. The
// big paddle, the autopilot and free vertical movement change where and how it is drawn.
#include "platform/platform.h"
#include "play/play.h"
#include "shell/state/game_state.h"

namespace {

constexpr int FIELD_MARGIN = 2;
constexpr int RESTING_BALL_LIFT = 24;  // the resting ball's top edge above the paddle's

}  // namespace

int paddle_sprite() { return game.big_paddle_bounces > 0 ? SPRITE_BIG_PADDLE : SPRITE_SMALL_PADDLE; }

void clamp_paddle() {
  if (game.paddle_x <= FIELD_MARGIN) game.paddle_x = FIELD_MARGIN;
  // The right-hand limit comes second, so a field narrower than the paddle pins it to the right.
  const int right_limit = game.field_width - game.paddle_width - FIELD_MARGIN;
  if (game.paddle_x > right_limit) game.paddle_x = right_limit;
  if (game.ball_held == 1) {
    // paddle_y is still last frame's: the paddle's own y is chosen after this.
    game.ball_x = game.paddle_x;
    game.ball_y = game.paddle_y - RESTING_BALL_LIFT;
  }
}

void update_paddle() {
  game.paddle_x = mouse_x();
  game.pointer_y = mouse_y();
  // The bounce judges the ball against where the pointer is now, before the clamp.
  if (game.paddle_contact != 0) paddle_bounce();
  clamp_paddle();

  if (game.autopilot_bounces > 0) {
    game.paddle_draw_x = game.ball_x;
  } else if (game.autopilot_trailing == 1) {
    game.paddle_draw_x = game.ball_x;
    game.autopilot_trailing = 0;
  } else {
    game.paddle_draw_x = game.paddle_x;
  }

  if (game.free_paddle_bounces > 0)
    game.paddle_y = game.pointer_y;
  else
    game.paddle_y = game.field_height - PADDLE_LIFT;
}

void draw_paddle() {
  const bool big = game.big_paddle_bounces > 0;
  const int sprite = paddle_sprite();
  int picture_now = 0;
  if (game.missiles_left > 0)
    picture_now = big ? game.big_armed_paddle_picture : game.small_armed_paddle_picture;
  else
    picture_now = big ? game.big_paddle_picture : game.small_paddle_picture;
  sprite_paint_picture(sprite, picture_now, 0, 0);

  sprite3d_begin_scene();
  sprite3d_draw(big ? SPRITE3D_BIG_PADDLE : SPRITE3D_SMALL_PADDLE, game.paddle_draw_x, game.paddle_y,
                MOVING_OBJECT_OPACITY);
  sprite3d_end_scene();
  game.paddle_width = big ? BIG_PADDLE_WIDTH : SMALL_PADDLE_WIDTH;
}
