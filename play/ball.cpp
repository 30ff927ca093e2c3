// The ball: it rests on the paddle until the launch, then moves in straight steps, meets the
// paddle, the atoms and the bricks, turns at the left, top and right edges with a fresh sideways
// speed from the side walls, and is lost past the bottom. Also its answer to a paddle contact.
#include "platform/platform.h"
#include "play/play.h"
#include "present/present.h"
#include "shell/main_loop.h"
#include "shell/state/game_state.h"

namespace {

constexpr int WALL_MARGIN = 2;
constexpr int PADDLE_CONTACT_DROP = 8;  // the ball meets the paddle 8 pixels below its drawn top
constexpr int PADDLE_END_MARGIN = 2;    // a centre this close to an end sends the ball back

// Extra pixels in the direction the step points; a zero step gets none.
int boost_along(int step) {
  if (step > 0) return game.speed_boost;
  if (step < 0) return -game.speed_boost;
  return 0;
}

// A fresh sideways speed of 1 to 5 pixels.
int fresh_side_speed() { return platform_random_number(4) + 1; }

void test_edges() {
  // The left edge gives a new speed but leaves the ball where it is, so it can go past the edge.
  if (game.ball_x < WALL_MARGIN) {
    game.ball_dx = fresh_side_speed();
    play_sound(SOUND_WALL);
  }
  if (game.ball_y < WALL_MARGIN) {
    play_sound(SOUND_WALL);
    game.ball_y = WALL_MARGIN;
    game.ball_dy = -game.ball_dy;
  }
  if (game.ball_x > game.field_width - BALL_SIZE) {
    play_sound(SOUND_WALL);
    game.ball_x = game.field_width - BALL_SIZE;
    game.ball_dx = -fresh_side_speed();
  }
  if (game.ball_y > game.field_height - BOTTOM_LIMIT) {
    game.ball_y = game.field_height - BOTTOM_LIMIT;
    game.ball_lost = 1;
  }
}

}  // namespace

int ball_sprite() { return game.ball_kind == BALL_PIERCING ? SPRITE_PIERCING_BALL : SPRITE_BALL; }

void update_ball() {
  // Both boosts take their sign from the steps as they were before this move.
  const int boost_x = boost_along(game.ball_dx);
  const int boost_y = boost_along(game.ball_dy);
  game.ball_x += game.ball_dx + boost_x;
  game.ball_y += game.ball_dy + boost_y;

  // Answered later, by the paddle step, once the pointer has been read.
  game.paddle_contact = sprite_contact(ball_sprite(), game.ball_x, game.ball_y, paddle_sprite(), game.paddle_draw_x,
                                       game.paddle_y + PADDLE_CONTACT_DROP);
  test_ball_against_atoms();
  hit_bricks();
  test_edges();

  level_complete_test();
  if (restart_requested()) return;
  capsule_step();
  if (game.ball_lost == 1) handle_ball_loss();
}

void paddle_bounce() {
  game.paddle_contact = 0;
  const int centre = game.ball_x + BALL_CENTRE;
  if (centre < game.paddle_x + PADDLE_END_MARGIN || centre > game.paddle_x + game.paddle_width - PADDLE_END_MARGIN) {
    game.ball_dx = -game.ball_dx;
    play_sound(SOUND_PADDLE_END);
  }
  // A centre at or below the contact line keeps the ball falling past the paddle.
  if (game.ball_y + BALL_CENTRE < game.paddle_y + PADDLE_CONTACT_DROP) game.ball_dy = -game.ball_dy;
  count_down_at_paddle_bounce();
  game.ball_y += game.ball_dy;
  play_sound(SOUND_PADDLE_BOUNCE);
}

void draw_ball() {
  sprite3d_begin_scene();
  sprite3d_draw(game.ball_kind == BALL_PIERCING ? SPRITE3D_PIERCING_BALL : SPRITE3D_BALL, game.ball_x, game.ball_y,
                MOVING_OBJECT_OPACITY);
  sprite3d_end_scene();
}
