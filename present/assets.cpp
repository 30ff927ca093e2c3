// The built-in pictures and sounds: registered at start-up under their numbers, and the picture
// handles the game keeps in its record.
#include "assets/builtin_assets.h"
#include "assets/catalogue.h"
#include "level/level_format.h"
#include "platform/platform.h"
#include "present/present.h"
#include "shell/state/game_state.h"

// Hands the tables of built-in BMP and WAV data to the platform under their numbers, then looks
// the pictures up by number and stores the handles in game. The lookups have to follow the picture
// loop, because a number not yet registered gives handle 0. Sounds get no stored handle:
// play_sound passes the number itself on each call.
void register_assets() {
  for (int i = 0; i < BUILTIN_PICTURE_COUNT; ++i)
    picture_register_bmp(BUILTIN_PICTURES[i].number, BUILTIN_PICTURES[i].data, BUILTIN_PICTURES[i].size);
  for (int i = 0; i < BUILTIN_SOUND_COUNT; ++i)
    sound_register_wav(BUILTIN_SOUNDS[i].number, BUILTIN_SOUNDS[i].data, BUILTIN_SOUNDS[i].size);
  for (int type = 1; type <= BRICK_TYPE_COUNT; ++type) game.brick_picture[type] = picture(brick_picture_number(type));
  game.piercing_ball_picture = picture(PICTURE_PIERCING_BALL);
  game.title_ball_picture = picture(PICTURE_TITLE_BALL);
  game.spare_ball_picture = picture(PICTURE_SPARE_BALL);
  game.ball_picture = picture(PICTURE_BALL);
  game.small_paddle_picture = picture(PICTURE_SMALL_PADDLE);
  game.big_paddle_picture = picture(PICTURE_BIG_PADDLE);
  game.missile_picture = picture(PICTURE_MISSILE);
  for (int kind = CAPSULE_BLEU; kind <= CAPSULE_VIOLET; ++kind)
    game.capsule_picture[kind] = picture(PICTURE_OF_CAPSULE[kind]);
  game.small_armed_paddle_picture = picture(PICTURE_SMALL_ARMED_PADDLE);
  game.big_armed_paddle_picture = picture(PICTURE_BIG_ARMED_PADDLE);
  // Frames count from 1, so frame 1 takes PICTURE_FIRST_ATOM_FRAME itself and frame 3 that number
  // plus 2; the pictures must therefore be numbered without gaps.
  for (int frame = 1; frame <= ATOM_FRAME_COUNT; ++frame)
    game.atom_picture[frame] = picture(PICTURE_FIRST_ATOM_FRAME + frame - 1);
  for (int stage = 1; stage <= ATOM_HIT_STAGE_COUNT; ++stage)
    game.atom_hit_picture[stage] = picture(PICTURE_FIRST_ATOM_HIT + stage - 1);
}

int picture(int number) { return picture_handle(number); }

void play_sound(int number) {
  if (game.sound_off) return;  // M silenced the game
  sound_play(number);
}
