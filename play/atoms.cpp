// Drifting atoms: six obstacles that come in at random near the top and drift down, jittering
// sideways. The paddle sweeps them away; the ball's contacts are counted over all six, and every
// fifth one bursts the atom it lands on and throws the ball back. All six share one sprite.
#include "platform/platform.h"
#include "play/play.h"
#include "present/present.h"
#include "shell/state/game_state.h"

namespace {

constexpr int ENTRY_ROLL = 5;  // of 1..201
constexpr int ENTRY_MARGIN_LEFT = 10;
constexpr int ENTRY_MARGIN_RIGHT = 22;
constexpr int DRIFT_STEP = 5;
constexpr int IDLE_Y = -5;  // where an idle atom is parked, still touchable
constexpr int REMOVED_Y = -64;
constexpr int LEAVES_BELOW = 10;  // below the field's bottom edge
constexpr int PARKED_RIGHT = 50;  // beyond the field's right edge

void draw_atom(int i) {
  sprite3d_begin_scene();
  sprite3d_draw(SPRITE3D_ATOM, game.atom_x[i], game.atom_y[i], MOVING_OBJECT_OPACITY);
  sprite3d_end_scene();
}

// An idle atom has one chance in 201 per frame to come in somewhere across the top.
void roll_entry(int i) {
  game.atom_y[i] = IDLE_Y;
  if (platform_random_number(200) + 1 != ENTRY_ROLL) return;
  game.atom_active[i] = 1;
  game.atom_x[i] =
      ENTRY_MARGIN_LEFT + platform_random_number(game.field_width - ENTRY_MARGIN_RIGHT - ENTRY_MARGIN_LEFT);
}

// The sideways step is shared: a roll of 3 keeps whatever the last atom's roll left in it.
void drift(int i) {
  const int roll = platform_random_number(2) + 1;
  if (roll == 1) game.atom_step = DRIFT_STEP;
  if (roll == 2) game.atom_step = -DRIFT_STEP;
  game.atom_y[i] += 1;
  game.atom_x[i] += game.atom_step;
  draw_atom(i);
  if (game.atom_y[i] > game.field_height + LEAVES_BELOW) {
    game.atom_x[i] = game.field_width + PARKED_RIGHT;
    game.atom_y[i] = REMOVED_Y;
    game.atom_active[i] = 0;
  }
}

}  // namespace

void remove_atom(int i) {
  game.atom_active[i] = 0;
  game.atom_y[i] = REMOVED_Y;
  play_sound(SOUND_ATOM_GONE);
}

void atom_step_all() {
  game.atom_frame = game.atom_frame >= ATOM_FRAME_COUNT ? 1 : game.atom_frame + 1;
  sprite_paint_picture(SPRITE_ATOM, game.atom_picture[game.atom_frame], 0, 0);
  for (int i = 0; i < ATOM_COUNT; ++i) {
    // Idle atoms are tested too, at their parking place.
    game.atom_paddle_contact[i] =
        sprite_contact(paddle_sprite(), game.paddle_draw_x, game.paddle_y, SPRITE_ATOM, game.atom_x[i], game.atom_y[i]);
    if (game.atom_paddle_contact[i]) remove_atom(i);
    if (game.atom_active[i] == 0) roll_entry(i);
    if (game.atom_active[i] == 1) drift(i);
  }
}

void test_ball_against_atoms() {
  for (int k = 0; k < ATOM_COUNT; ++k)
    game.atom_ball_contact[k] =
        sprite_contact(ball_sprite(), game.ball_x, game.ball_y, SPRITE_ATOM, game.atom_x[k], game.atom_y[k]);
}

void handle_atom_hits() {
  for (int k = 0; k < ATOM_COUNT; ++k) {
    if (!game.atom_ball_contact[k]) continue;
    game.atom_ball_contact[k] = 0;
    game.atom_hits = game.atom_hits >= ATOM_HIT_STAGE_COUNT ? 1 : game.atom_hits + 1;
    // Only the hit picture's top-left corner fits the atom sprite; the atom flashes it this frame.
    sprite_paint_picture(SPRITE_ATOM, game.atom_hit_picture[game.atom_hits], 1, 1);
    draw_atom(k);
    if (game.atom_hits == ATOM_HIT_STAGE_COUNT) {
      game.ball_dx = -game.ball_dx;
      game.ball_dy = -game.ball_dy;
      remove_atom(k);
    }
  }
}
