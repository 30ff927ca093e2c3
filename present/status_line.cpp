// The status line: one row of text per running power-up at the top right of the field, in its
// capsule's colour, counting down what is left of it. Rows keep their places when rows above
// them are hidden, so a player always finds a power-up at the same height.
#include <string>

#include "platform/platform.h"
#include "present/present.h"
#include "shell/state/game_state.h"

namespace {

constexpr int STATUS_RIGHT_MARGIN = 120;  // rows start this far left of the field's right edge

struct StatusRow {
  int32_t GameState::*shown_while;  // the row is drawn while this is positive...
  bool piercing_ball;               // ...or, for ball_kind, while it is BALL_PIERCING
  int32_t GameState::*count;        // the number shown
  const char* singular;
  const char* plural;
  int red, green, blue;
  int y;
};

constexpr StatusRow STATUS_ROWS[] = {
    {&GameState::slow_hits, false, &GameState::slow_hits, " Brique", " Briques", 255, 0, 150, 15},
    {&GameState::ball_kind, true, &GameState::piercing_bounces, " Rebond", " Rebonds", 255, 0, 0, 30},
    {&GameState::big_paddle_bounces, false, &GameState::big_paddle_bounces, " Rebond", " Rebonds", 0, 40, 255, 45},
    {&GameState::autopilot_bounces, false, &GameState::autopilot_bounces, " Rebond", " Rebonds", 255, 255, 0, 60},
    {&GameState::free_paddle_bounces, false, &GameState::free_paddle_bounces, " Rebond", " Rebonds", 255, 180, 0, 75},
    {&GameState::missiles_left, false, &GameState::missiles_left, " Missile", " Missiles", 150, 100, 200, 90},
};

bool row_shown(const StatusRow& row) {
  const int32_t value = game.*row.shown_while;
  return row.piercing_ball ? value == BALL_PIERCING : value > 0;
}

}  // namespace

void draw_status_line() {
  const int x = game.field_width - STATUS_RIGHT_MARGIN;
  for (const StatusRow& row : STATUS_ROWS) {
    if (!row_shown(row)) continue;
    const int32_t count = game.*row.count;
    const std::string text = "Encore " + std::to_string(count) + (count < 2 ? row.singular : row.plural);
    text_draw(x, row.y, row.red, row.green, row.blue, text);
  }
}
