// The title screen: a gold ball bouncing over the stars while the greeting, the keys of the game
// and the credits are shown, until the player presses Space (or C, to continue from the highest
// level reached before). The loop that calls these lives with the main loop; this file owns the
// ball, the texts and the start keys.
#include <string>

#include "level/level.h"
#include "platform/platform.h"
#include "present/credits.h"
#include "present/present.h"
#include "shell/files/game_files.h"
#include "shell/state/game_state.h"

namespace {

constexpr int TITLE_BALL_START = 50;
constexpr int TITLE_BALL_STEP = 5;
constexpr int TITLE_BALL_SIZE = 32;
constexpr int START_DELAY_MS = 200;
constexpr int TEXT_X = 20;
// The offer to continue sits in the empty row under the Space line, in its colour.
constexpr int CONTINUE_LINE_Y = 130;

struct TitleLine {
  int y;
  int red, green, blue;
  const char* text;  // nullptr: the credits' e-mail address, framed by one blank each side
};

// Drawn in this order; the lines of blanks show nothing but are drawn all the same.
constexpr TitleLine TITLE_LINES[] = {
    {25, 234, 21, 154, " Hello !"},
    {40, 234, 21, 154, " ce petit Jeu est entierement gratuit "},
    {55, 234, 21, 154, " Merci aux auteurs de GCC, CMake, SDL2 (mixer, ttf), libjpeg, fontconfig, DejaVu"},
    {70, 234, 21, 154, " vous pouvez m'envoyer vos impressions par email "},
    {85, 234, 21, 154, " "},
    {100, 234, 21, 154, " "},
    {115, 234, 21, 154, " appuis sur espace pour commencer a jouer !!"},
    {140, 47, 208, 176, "  "},
    {155, 47, 208, 176, " "},
    {170, 47, 208, 176, " "},
    {185, 47, 208, 176, nullptr},
    {210, 0, 255, 150, "pendant le jeux "},
    {225, 0, 255, 150, " Un appuis sur esc quitte le jeux "},
    {260, 241, 185, 14, " Un appuis sur les touches (pave numerique) 0,1,2,3 permet de changer la resolution "},
    {275, 241, 185, 14, " Un appuis sur les touches fleche permet de centrer la fenetre du jeux  "},
    {290, 241, 185, 14, " Un appuis sur les touches  page-up et pages-down permet de ralentir la balle "},
    {310, 255, 255, 128, " Prochaine evolution : ceci est la derniere version!! "},
    {355, 214, 223, 32, " Un petit coucou a tous les Fans de BLUEGRASS et de Country Music en général"},
    {405, 0, 223, 0, " Merci à notre hôtesse pour son hospitalité pendant l'écriture du jeu"},
    {420, 0, 223, 0, " Merci à une personne chère d'avoir dessiné les plus jolis niveaux"},
};

}  // namespace

void start_title_ball() {
  game.title_ball_x = TITLE_BALL_START;
  game.title_ball_y = TITLE_BALL_START;
  game.title_ball_dx = TITLE_BALL_STEP;
  game.title_ball_dy = TITLE_BALL_STEP;
}

void move_title_ball() {
  game.title_ball_x += game.title_ball_dx;
  game.title_ball_y += game.title_ball_dy;
  // No clamping: the ball turns at the first step on or past a limit, so a corner rings twice.
  if (game.title_ball_x >= game.field_width - TITLE_BALL_SIZE || game.title_ball_x <= 1) {
    game.title_ball_dx = -game.title_ball_dx;
    play_sound(SOUND_WALL);
  }
  if (game.title_ball_y >= game.field_height - TITLE_BALL_SIZE || game.title_ball_y <= 1) {
    game.title_ball_dy = -game.title_ball_dy;
    play_sound(SOUND_WALL);
  }
  sprite3d_begin_scene();
  sprite3d_draw(SPRITE3D_TITLE_BALL, game.title_ball_x, game.title_ball_y, MOVING_OBJECT_OPACITY);
  sprite3d_end_scene();
}

void draw_title_texts() {
  for (const TitleLine& line : TITLE_LINES) {
    const std::string text = line.text ? std::string(line.text) : " " + std::string(CREDITS_EMAIL) + " ";
    text_draw(TEXT_X, line.y, line.red, line.green, line.blue, text);
  }
  if (game.continue_level > 1)
    text_draw(TEXT_X, CONTINUE_LINE_Y, 234, 21, 154,
              " appuis sur C pour reprendre au nivo " + std::to_string(game.continue_level));
}

void title_start_key() {
  if (keyboard_key_held(KEY_SPACE)) {
    platform_wait_ms(START_DELAY_MS);
    game.restart_code = RESTART_SAME_LEVEL;  // the main loop then runs begin_level: level 1 again, ball on the paddle
    return;
  }
  if (keyboard_key_held(KEY_C) && game.continue_level > 1) {
    platform_wait_ms(START_DELAY_MS);
    game.level_number = game.continue_level;
    game.level_file_name = level_file_name_for(game.level_number);
    game.restart_code = RESTART_SAME_LEVEL;  // the same start as Space's, at the record's level
  }
}
