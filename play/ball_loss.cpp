// Ball loss and level end: the last breakable brick gone asks for the next level; a ball past
// the bottom costs the level's progress and every power-up, and asks for the level again.
#include "platform/platform.h"
#include "play/play.h"
#include "present/present.h"
#include "shell/settings.h"
#include "shell/state/game_state.h"

void level_complete_test() {
  // Indestructible bricks never count against finishing a level.
  if (game.remaining_bricks - game.indestructible_count == 0) game.restart_code = RESTART_NEXT_LEVEL;
}

// Without a sound: a lost ball and a level change take every power-up away at once.
void clear_power_ups() {
  game.big_paddle_bounces = 0;
  game.ball_kind = BALL_NORMAL;
  game.free_paddle_bounces = 0;
  game.autopilot_bounces = 0;
  game.missiles_left = 0;
  game.slow_hits = 0;
  sprite_paint_picture(SPRITE_SMALL_PADDLE, game.small_paddle_picture, 0, 0);
}

void handle_ball_loss() {
  game.ball_lost = 0;
  play_sound(SOUND_BALL_LOST);
  read_frame_delay();  // ends a slow mode
  clear_power_ups();
  game.restart_code = RESTART_SAME_LEVEL;
}
