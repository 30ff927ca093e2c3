// Missiles: with a violet capsule caught, the left button fires one missile at a time straight up
// from the paddle's centre. It follows the paddle sideways, removes the first brick it meets, of
// any type, and every atom on its way, and is spent at a brick or at the top of the field.
#include "platform/platform.h"
#include "play/play.h"
#include "present/present.h"
#include "shell/state/game_state.h"

namespace {

constexpr int MISSILE_SPEED = 20;     // pixels per frame, upward
constexpr int MISSILE_TOP_LIMIT = 5;  // a missile that starts its frame above this is spent
constexpr int READY_LEFT_SHIFT = 10;  // a spent missile waits this far left of the paddle's centre

// Its left edge, not its centre, sits at the paddle's centre.
int paddle_centre() { return game.paddle_draw_x + (game.paddle_width >> 1); }

void strike_atoms() {
  for (int k = 0; k < ATOM_COUNT; ++k) {
    game.atom_missile_contact[k] =
        sprite_contact(SPRITE_MISSILE, game.missile_x, game.missile_y, SPRITE_ATOM, game.atom_x[k], game.atom_y[k]);
    if (game.atom_missile_contact[k]) remove_atom(k);
  }
}

void spend_missile() {
  game.missile_x = paddle_centre() - READY_LEFT_SHIFT;
  game.missile_y = game.paddle_y;
  play_sound(SOUND_MISSILE_SPENT);
  game.missiles_left -= 1;
  game.missile_in_flight = 0;
  if (game.missiles_left == 0) {
    game.missile_x = game.paddle_draw_x;
    game.missile_y = game.paddle_y;
  }
}

}  // namespace

void missile_step() {
  if (game.missiles_left <= 0) return;
  if (!mouse_button() && game.missile_in_flight != 1) return;
  game.missile_x = paddle_centre();
  game.missile_in_flight = 1;

  // The missile is tested where it stands before this frame's move. After a spend the rest of
  // the loop tests it where it was put back, so a brick lying there goes too and costs one more.
  for (game.brick_index = 0; game.brick_index < game.brick_count; ++game.brick_index) {
    const int j = game.brick_index;
    game.brick_contact =
        sprite_contact(SPRITE_MISSILE, game.missile_x, game.missile_y, j, game.brick_x[j], game.brick_y[j]);
    strike_atoms();
    if (game.brick_contact || game.missile_y < MISSILE_TOP_LIMIT) {
      if (game.missile_y >= MISSILE_TOP_LIMIT) remove_brick(j);
      spend_missile();
    }
  }

  if (game.missile_in_flight == 1) {
    game.missile_y -= MISSILE_SPEED;
    sprite3d_begin_scene();
    sprite3d_draw(SPRITE3D_MISSILE, game.missile_x, game.missile_y, MOVING_OBJECT_OPACITY);
    sprite3d_end_scene();
  }
}
