// The built-in pictures and sounds: registered at start-up under their numbers, and the picture
// handles the game keeps in its record.
#include "assets/builtin_assets.h"
#include "level/level_format.h"
#include "platform/platform.h"
#include "present/present.h"
#include "shell/game_state.h"

void register_assets() {
  for (int i = 0; i < BUILTIN_PICTURE_COUNT; ++i)
    picture_register_bmp(BUILTIN_PICTURES[i].number, BUILTIN_PICTURES[i].data, BUILTIN_PICTURES[i].size);
  for (int i = 0; i < BUILTIN_SOUND_COUNT; ++i)
    sound_register_wav(BUILTIN_SOUNDS[i].number, BUILTIN_SOUNDS[i].data, BUILTIN_SOUNDS[i].size);
  for (int type = 1; type <= BRICK_TYPE_COUNT; ++type) game.brick_picture[type] = picture(brick_picture_number(type));
  game.piercing_ball_picture = picture(1108);
  game.title_ball_picture = picture(1109);
  game.spare_ball_picture = picture(1110);
  game.ball_picture = picture(1111);
  game.small_paddle_picture = picture(2012);
  game.big_paddle_picture = picture(2013);
  game.missile_picture = picture(3014);
  const int capsule_numbers[7] = {0, 3015, 3016, 3017, 3018, 3023, 3024};
  for (int kind = CAPSULE_BLEU; kind <= CAPSULE_VIOLET; ++kind)
    game.capsule_picture[kind] = picture(capsule_numbers[kind]);
  game.small_armed_paddle_picture = picture(3025);
  game.big_armed_paddle_picture = picture(3026);
  for (int frame = 1; frame <= 15; ++frame) game.atom_picture[frame] = picture(4026 + frame);
  for (int stage = 1; stage <= 5; ++stage) game.atom_hit_picture[stage] = picture(4042 + stage);
}

int picture(int number) { return picture_handle(number); }

void play_sound(int number) {
  if (game.sound_off) return;  // M silenced the game
  sound_play(number);
}
