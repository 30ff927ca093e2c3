// Start-up and shut-down: the platform checks in their order, the speed setting, the built-in
// assets, level 1 (which opens the window), the thanks box, the stars and the game's sprites.
#include "level/level.h"
#include "platform/platform.h"
#include "present/present.h"
#include "shell/files/game_files.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/state/game_state.h"

namespace {

const char* const THANKS_TITLE = "yeeeeeha !";
// The testers' names are placeholders until the testers say how they want to be credited.
const char* const THANKS_TEXT =
    "Special remerciements au beta-testeurs\n"
    " \n"
    " Testeur1\n"
    " Testeur2\n"
    " Testeur3\n"
    " Testeur4\n"
    " Testeur5\n"
    " Testeur6\n"
    " Testeur7";

// Start-up checks in their order: the first that fails is the only one reported.
struct ServiceCheck {
  int (*init)();
  const char* failure_text;
};

const ServiceCheck SERVICE_CHECKS[] = {
    {platform_init_keyboard, "désolé je ne peux pas initialiser le clavier\n vous ne pourrez utiliser ce jeux"},
    {platform_init_sprites, "désolé je ne peux pas initialiser les sprites\n vous ne pourrez utiliser ce jeux"},
    {platform_init_sprites3d, "désolé je ne peux pas initialiser les sprites3d\n vous ne pourrez utiliser ce jeux"},
    {platform_init_sound, "désolé je ne peux pas initialiser la carte son\n vous ne pourrez utiliser ce jeux"},
};

// The game's own sprites, in creation order; the first five are checked.
struct GameSprite {
  int number, width, height;
  int GameState::*picture;  // nullptr: stays black
  int x, y;
};

const GameSprite GAME_SPRITES[] = {
    {SPRITE_SMALL_PADDLE, 48, 16, &GameState::small_paddle_picture, 0, 0},
    {SPRITE_BIG_PADDLE, 96, 16, &GameState::big_paddle_picture, 0, 0},
    {SPRITE_BALL, 32, 32, &GameState::ball_picture, 1, 1},
    {SPRITE_PIERCING_BALL, 32, 32, &GameState::piercing_ball_picture, 1, 1},
    {SPRITE_TITLE_BALL, 32, 32, &GameState::title_ball_picture, 1, 1},
    {SPRITE_MISSILE, 16, 16, &GameState::missile_picture, 1, 1},
    {SPRITE_ATOM, 32, 32, nullptr, 1, 1},  // painted with the first animation frame below
    {SPRITE_CAPSULE, 32, 32, nullptr, 0, 0},
};
constexpr int CHECKED_SPRITES = 5;

const int SPRITES_3D[][2] = {
    {SPRITE3D_SMALL_PADDLE, SPRITE_SMALL_PADDLE},
    {SPRITE3D_BIG_PADDLE, SPRITE_BIG_PADDLE},
    {SPRITE3D_TITLE_BALL, SPRITE_TITLE_BALL},
    {SPRITE3D_MISSILE, SPRITE_MISSILE},
    {SPRITE3D_BALL, SPRITE_BALL},
    {SPRITE3D_PIERCING_BALL, SPRITE_PIERCING_BALL},
    {SPRITE3D_CAPSULE, SPRITE_CAPSULE},
    {SPRITE3D_ATOM, SPRITE_ATOM},
};

void make_game_sprites() {
  int all_created = 1;
  int index = 0;
  for (const GameSprite& s : GAME_SPRITES) {
    const int created = sprite_create(s.number, s.width, s.height);
    if (s.picture) sprite_paint_picture(s.number, game.*s.picture, s.x, s.y);
    if (s.number == SPRITE_ATOM) sprite_paint_picture(s.number, game.atom_picture[1], s.x, s.y);
    if (index++ < CHECKED_SPRITES && !created) all_created = 0;
  }
  if (!all_created) {
    show_fatal("Votre carte graphique n'est pas compatible avec ce jeux\n surement pas assez de memoire Graphique");
    end_program();
  }
  for (const auto& pair : SPRITES_3D) sprite3d_create(pair[0], pair[1]);
}

}  // namespace

void show_fatal(const char* text) { platform_message_box(" AIE !!", text); }

void end_program() { platform_exit(0); }

void start_up() {
  platform_random_seed(platform_tick_count());
  platform_init_mouse();
  for (const ServiceCheck& check : SERVICE_CHECKS) {
    if (!check.init()) {
      show_fatal(check.failure_text);
      end_program();
    }
  }
  find_game_files();
  choose_level_set();
  // Recorded games keep what the game reads of its settings, and a replay writes none of them.
  file_note_settings({SPEED_FILE_NAME, reprise_file_name(), SOUND_FILE_NAME});
  read_frame_delay();
  read_continue_level();
  read_sound_setting();
  game.big_paddle_bounces = 0;
  game.ball_kind = BALL_NORMAL;
  game.atom_frame = 1;
  register_assets();
  game.brick_count = 0;
  game.ball_dx = 2;
  game.ball_dy = -2;

  for (auto* table : {&game.atom_x, &game.atom_y, &game.atom_active, &game.atom_paddle_contact, &game.atom_ball_contact,
                      &game.atom_missile_contact})
    table->assign(ATOM_COUNT + 1, 0);
  for (auto* table : {&game.brick_x, &game.brick_y, &game.brick_type}) table->assign(2, 0);
  for (auto* table : {&game.star_x, &game.star_y, &game.star_offset}) table->assign(STAR_TABLE_ENTRIES, 0);

  game.level_file_name = "nivo1.zor";
  game.level_number = 1;
  game.title_shown = 0;
  load_level();

  platform_message_box(THANKS_TITLE, THANKS_TEXT);
  game.paddle_y = game.field_height - PADDLE_LIFT;
  game.missile_y = game.paddle_y;
  create_stars();
  mouse_read();
  make_game_sprites();
  game.paddle_x = game.field_width / 2;
  game.ball_x = game.field_width / 2;

  game.restart_code = RESTART_NONE;
  begin_level();
}
