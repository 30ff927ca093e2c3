// The starfield behind the bricks: 150 coloured dots made once at start-up that fall in four
// speed bands and drift away from the paddle's side, on the title screen as in play. They never
// touch anything; they are only there to make the backdrop feel alive.
#include "platform/platform.h"
#include "present/present.h"
#include "shell/state/game_state.h"

namespace {

constexpr int STAR_SIZE = 6;  // sprite side; the visible dot is its top-left 2 x 2
constexpr int STAR_DOT = 2;
constexpr int STAR_OFFSET_RANGE = 10;

// The four bands: stars first..last fall this many pixels per frame before the boost.
struct StarGroup {
  int first, last, fall_step;
};

constexpr StarGroup STAR_GROUPS[] = {
    {1, 37, 1},
    {38, 74, 2},
    {75, 111, 3},
    {112, STAR_COUNT, 5},
};

void move_star(int i, int step, int centre) {
  // Drawn first, wrapped after: a star that left the field shows once more where it was.
  sprite_draw(STAR_SPRITE_BASE + i, game.star_x[i], game.star_y[i] + game.star_offset[i]);
  if (game.star_y[i] > game.field_height) game.star_y[i] = 1;
  if (game.star_x[i] > game.field_width) game.star_x[i] = 1;
  if (game.star_x[i] < 0) game.star_x[i] = game.field_width;
  game.star_y[i] += step;
  // Stars drift away from the paddle's side, straight down when it is exactly centred.
  if (game.paddle_x < centre) game.star_x[i] += step;
  if (game.paddle_x > centre) game.star_x[i] -= step;
}

}  // namespace

void create_stars() {
  for (int i = 1; i <= STAR_COUNT; ++i) {
    const int sprite = STAR_SPRITE_BASE + i;
    sprite_create(sprite, STAR_SIZE, STAR_SIZE);
    // Separate statements keep the draws in red, green, blue order.
    const int red = platform_random_number(255);
    const int green = platform_random_number(255);
    const int blue = platform_random_number(255);
    sprite_fill_rect(sprite, 0, 0, STAR_DOT, STAR_DOT, red, green, blue);
    game.star_y[i] = platform_random_number(game.field_height) + 1;
    game.star_offset[i] = platform_random_number(STAR_OFFSET_RANGE) + 1;
    game.star_x[i] = platform_random_number(game.field_width) + 1;
  }
}

void draw_stars() {
  const int centre = game.field_width / 2;
  for (const StarGroup& group : STAR_GROUPS) {
    const int step = game.speed_boost + group.fall_step;
    for (int i = group.first; i <= group.last; ++i) move_star(i, step, centre);
  }
}
