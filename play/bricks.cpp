// Brick hits: each frame the ball hits at most one brick, the first by index that it touches.
// A breakable brick is bounced off (the piercing ball runs through) and removed; an
// indestructible one only turns the ball back. Removed bricks are parked out of sight and reach.
#include <algorithm>

#include "platform/platform.h"
#include "play/play.h"
#include "present/present.h"
#include "shell/state/game_state.h"

namespace {

// The bounce rules measure every brick as its picture, whatever size the level declares.
constexpr int BRICK_ACROSS = 32;
constexpr int BRICK_DOWN = 16;
constexpr int PARKING_DROP = 50;
// An indestructible brick turns the ball down or up only when its centre is this near the top or
// bottom edge.
constexpr int INDESTRUCTIBLE_TOP_EDGE = 2;
constexpr int INDESTRUCTIBLE_BOTTOM_EDGE = 14;
// The piercing ball's right and lower tests look this far into the brick.
constexpr int PIERCE_INSET = 10;

void bounce_off_indestructible(int k) {
  const int bx = game.brick_x[k], by = game.brick_y[k];
  const int fresh_speed = platform_random_number(3) + 1;
  // Sent left with a fresh speed whatever way it was going; the right-hand test may then undo it.
  if (game.ball_x <= bx) game.ball_dx = -fresh_speed;
  if (game.ball_y + BALL_CENTRE <= by + INDESTRUCTIBLE_TOP_EDGE) game.ball_dy = -game.ball_dy;
  if (game.ball_x + BALL_CENTRE >= bx + BRICK_ACROSS) game.ball_dx = -game.ball_dx;
  if (game.ball_y + BALL_CENTRE >= by + INDESTRUCTIBLE_BOTTOM_EDGE) game.ball_dy = -game.ball_dy;
  play_sound(SOUND_INDESTRUCTIBLE);
}

void bounce_normal_ball(int k) {
  const int bx = game.brick_x[k], by = game.brick_y[k];
  // The left test looks at the ball's left edge, the right one at its centre.
  if (game.ball_x < bx) game.ball_dx = -game.ball_dx;
  if (game.ball_y + BALL_CENTRE < by) game.ball_dy = -game.ball_dy;
  if (game.ball_x + BALL_CENTRE > bx + BRICK_ACROSS) game.ball_dx = -game.ball_dx;
  if (game.ball_y + BALL_CENTRE > by + BRICK_DOWN) game.ball_dy = -game.ball_dy;
}

// The piercing ball never turns vertically at a brick; each test that holds rings once.
void bounce_piercing_ball(int k) {
  const int bx = game.brick_x[k], by = game.brick_y[k];
  if (game.ball_x + BALL_CENTRE < bx) play_sound(SOUND_PIERCE);
  if (game.ball_x > bx + PIERCE_INSET) {
    game.ball_dx = -game.ball_dx;
    play_sound(SOUND_PIERCE);
  }
  if (game.ball_y > by + PIERCE_INSET) play_sound(SOUND_PIERCE);
  if (game.ball_y - BALL_CENTRE < by) play_sound(SOUND_PIERCE);
}

void hit_brick(int k) {
  const int type = game.brick_type[k];
  release_capsule(k);
  game.brick_contact = 0;
  count_down_at_brick_contact(k);
  if (type == INDESTRUCTIBLE_TYPE) {
    bounce_off_indestructible(k);
    return;
  }
  if (game.ball_kind == BALL_PIERCING)
    bounce_piercing_ball(k);
  else
    bounce_normal_ball(k);
  remove_brick(k);
}

}  // namespace

void hit_bricks() {
  for (game.brick_index = 0; game.brick_index < game.brick_count; ++game.brick_index) {
    const int k = game.brick_index;
    game.brick_contact = sprite_contact(ball_sprite(), game.ball_x, game.ball_y, k, game.brick_x[k], game.brick_y[k]);
    // A bursting atom throws the ball back before any brick can bounce it this frame.
    if (k == 0) handle_atom_hits();
    if (game.brick_contact == 0) continue;
    hit_brick(k);
    return;
  }
}

void remove_brick(int k) {
  // Below the field, and below the screen too when a later level's field is shorter than the
  // screen the first level opened: there a parked brick would otherwise show and be hit.
  const int parking = std::max(game.field_height, platform_screen_height()) + PARKING_DROP;
  game.brick_x[k] = parking;
  game.brick_y[k] = parking;
  if (game.brick_type[k] != INDESTRUCTIBLE_TYPE) game.remaining_bricks -= 1;
  play_sound(SOUND_BRICK_GONE);
}
