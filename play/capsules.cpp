// Bonus capsules: a brick the ball touches may drop a pill that falls straight down; the paddle
// catches it and the pill's kind starts its power-up. Also what counts the power-ups down (paddle
// bounces, brick contacts) and the reminder chimes of the autopilot and the free paddle.
#include "platform/platform.h"
#include "play/play.h"
#include "present/present.h"
#include "shell/settings.h"
#include "shell/state/game_state.h"

namespace {

constexpr int RELEASE_ROLL = 4;         // of 1..9
constexpr int CAPSULE_FALL = 5;         // pixels per frame
constexpr int CAPSULE_GONE_BELOW = 50;  // below the field's bottom edge
constexpr int CATCH_LEFT_SHIFT = 16;    // the catch test takes the paddle this far left of where it is drawn
constexpr int SLOW_FRAME_DELAY = 50;
constexpr int CHIME_CYCLE = 80;  // frames

// What catching a capsule of each kind sets. A catch always sets the full values, never adds, so
// catching a running kind again restarts it. By kind: 1 bleu, 2 jaune, 3 rose, 4 rouge, 5 or, 6 violet.
struct CapsuleCatch {
  const int32_t* picture;       // the handle kept in the game record
  int catch_sound;              // 0: caught in silence
  int32_t GameState::*counter;  // the power-up's count of bounces, contacts or missiles
  int count;
  int32_t GameState::*switch_field;  // a second field the kind turns on, or nullptr
  int switch_value;
  int8_t frame_delay;  // 0: the speed is left alone
  bool arms_paddle;    // the missile waits at the paddle's centre
};

const CapsuleCatch CAPSULE_CATCHES[CAPSULE_KIND_COUNT + 1] = {
    {nullptr, 0, nullptr, 0, nullptr, 0, 0, false},  // 0: no capsule
    {&game.capsule_picture[CAPSULE_BLEU], SOUND_CATCH_BLEU, &GameState::big_paddle_bounces, 10, nullptr, 0, 0, false},
    {&game.capsule_picture[CAPSULE_JAUNE], SOUND_CATCH_JAUNE, &GameState::autopilot_bounces, 10, nullptr, 0, 0, false},
    {&game.capsule_picture[CAPSULE_ROSE], SOUND_CATCH_ROSE, &GameState::slow_hits, 8, nullptr, 0, SLOW_FRAME_DELAY,
     false},
    {&game.capsule_picture[CAPSULE_ROUGE], 0, &GameState::piercing_bounces, 5, &GameState::ball_kind, BALL_PIERCING, 0,
     false},
    {&game.capsule_picture[CAPSULE_OR], 0, &GameState::free_paddle_bounces, 10, nullptr, 0, 0, false},
    {&game.capsule_picture[CAPSULE_VIOLET], SOUND_CATCH_VIOLET, &GameState::missiles_left, 20, nullptr, 0, 0, true},
};

void draw_capsule(int x, int y) {
  sprite3d_begin_scene();
  sprite3d_draw(SPRITE3D_CAPSULE, x, y, MOVING_OBJECT_OPACITY);
  sprite3d_end_scene();
}

void apply_catch(int kind) {
  if (kind < CAPSULE_BLEU || kind > CAPSULE_VIOLET) return;
  const CapsuleCatch& caught = CAPSULE_CATCHES[kind];
  game.*caught.counter = caught.count;
  if (caught.switch_field) game.*caught.switch_field = caught.switch_value;
  if (caught.frame_delay) game.frame_delay = caught.frame_delay;
  if (caught.arms_paddle) {
    game.missile_x = game.paddle_draw_x + game.paddle_width / 2;
    game.missile_y = game.paddle_y;
  }
  if (caught.catch_sound) play_sound(caught.catch_sound);
}

// Once per cycle of its clock a running power-up chimes; the clock runs whether or not it does.
void chime(int32_t running, int32_t& done, int32_t& clock, int sound) {
  if (running > 0 && done == 0) {
    play_sound(sound);
    done = 1;
  }
  clock += 1;
  if (clock >= CHIME_CYCLE) {
    clock = 0;
    done = 0;
  }
}

}  // namespace

void release_capsule(int k) {
  const int roll = platform_random_number(8) + 1;
  if (roll != RELEASE_ROLL || game.capsule_kind != CAPSULE_NONE || game.brick_type[k] == INDESTRUCTIBLE_TYPE) return;
  game.capsule_kind = CAPSULE_BLEU + platform_random_number(CAPSULE_KIND_COUNT - 1);
  sprite_paint_picture(SPRITE_CAPSULE, *CAPSULE_CATCHES[game.capsule_kind].picture, 1, 1);
  draw_capsule(game.brick_x[k], game.brick_y[k]);
  game.capsule_x = game.brick_x[k];
  game.capsule_y = game.brick_y[k];
}

void capsule_step() {
  // A caught capsule is not taken away: it falls on through the paddle and is caught again in
  // every frame it still overlaps it.
  if (game.capsule_caught != 0) apply_catch(game.capsule_kind);
  if (game.capsule_kind <= CAPSULE_NONE) return;
  game.capsule_y += CAPSULE_FALL;
  draw_capsule(game.capsule_x, game.capsule_y);
  game.capsule_caught = sprite_contact(SPRITE_CAPSULE, game.capsule_x, game.capsule_y, paddle_sprite(),
                                       game.paddle_draw_x - CATCH_LEFT_SHIFT, game.paddle_y);
  if (game.capsule_y > game.field_height + CAPSULE_GONE_BELOW) game.capsule_kind = CAPSULE_NONE;
}

void count_down_at_paddle_bounce() {
  if (game.ball_kind == BALL_PIERCING) {
    game.piercing_bounces -= 1;
    if (game.piercing_bounces == 0) game.ball_kind = BALL_NORMAL;
  }
  if (game.big_paddle_bounces > 0) {
    game.big_paddle_bounces -= 1;
    if (game.big_paddle_bounces <= 0) {
      game.big_paddle_bounces = 0;
      play_sound(SOUND_BIG_PADDLE_END);
    }
  }
  if (game.free_paddle_bounces > 0) {
    game.free_paddle_bounces -= 1;
    if (game.free_paddle_bounces <= 0) {
      game.free_paddle_bounces = 0;
      play_sound(SOUND_FREE_PADDLE_END);
    }
  }
  // The autopilot warns one bounce early and ends without a sound.
  if (game.autopilot_bounces > 0) {
    game.autopilot_bounces -= 1;
    if (game.autopilot_bounces == 1) play_sound(SOUND_AUTOPILOT_LAST);
    game.autopilot_trailing = 1;
  }
  // On autopilot the ball would go up and down one line for ever; one bounce in three turns it.
  if (game.autopilot_bounces > 0 && platform_random_number(2) + 1 == 2) game.ball_dx = -game.ball_dx;
}

void count_down_at_brick_contact(int k) {
  // Only the delay is looked at, so a player who picks 50 by hand counts down too; once the
  // player changes the delay the count stands still.
  if (game.frame_delay != SLOW_FRAME_DELAY || game.brick_type[k] == INDESTRUCTIBLE_TYPE) return;
  game.slow_hits -= 1;
  if (game.slow_hits == 0) read_frame_delay();
}

void chime_step() {
  chime(game.autopilot_bounces, game.autopilot_chime_done, game.autopilot_chime_clock, SOUND_AUTOPILOT_CHIME);
  chime(game.free_paddle_bounces, game.free_paddle_chime_done, game.free_paddle_chime_clock, SOUND_FREE_PADDLE_CHIME);
}
