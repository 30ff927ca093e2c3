// The status line: which power-up rows show, their wording, places and colours, in a real play
// frame and for each counter on its own.
#include <string>
#include <vector>

#include "present/present.h"
#include "tests/support/harness.h"

namespace {

using StatusLineTest = GameTest;

// Zeroes the seven fields that the row cases set, so a row left on by one case cannot turn up in
// the next. With ball_kind at 0 the piercing row stays hidden whatever its count, as the case with
// 9 bounces and no piercing ball shows.
void clear_power_ups() {
  game.slow_hits = game.ball_kind = game.piercing_bounces = game.big_paddle_bounces = 0;
  game.autopilot_bounces = game.free_paddle_bounces = game.missiles_left = 0;
}

// Pointers to members let one loop set a different counter for each case. The second pair serves
// the piercing row, which needs both the ball kind and a count. When shown is false, the text, y
// and colours are never compared and are mere fillers.
struct RowCase {
  const char* name;
  int32_t GameState::*field;
  int32_t value;
  int32_t GameState::*second_field;  // nullptr, or a second counter set alongside
  int32_t second_value;
  bool shown;
  std::string text;
  int y, red, green, blue;
};

// The wording is singular for 0 and 1 and plural from 2 up. Five rows need a count above zero, but
// the piercing row depends on ball_kind alone, so it still reads "Encore 0 Rebond" at zero.
const RowCase ROW_CASES[] = {
    {"slow 1", &GameState::slow_hits, 1, nullptr, 0, true, "Encore 1 Brique", 15, 255, 0, 150},
    {"slow 2", &GameState::slow_hits, 2, nullptr, 0, true, "Encore 2 Briques", 15, 255, 0, 150},
    {"slow 25", &GameState::slow_hits, 25, nullptr, 0, true, "Encore 25 Briques", 15, 255, 0, 150},
    {"slow 0", &GameState::slow_hits, 0, nullptr, 0, false, "", 0, 0, 0, 0},
    {"slow -4", &GameState::slow_hits, -4, nullptr, 0, false, "", 0, 0, 0, 0},
    {"piercing 7", &GameState::ball_kind, BALL_PIERCING, &GameState::piercing_bounces, 7, true, "Encore 7 Rebonds", 30,
     255, 0, 0},
    {"piercing 1", &GameState::ball_kind, BALL_PIERCING, &GameState::piercing_bounces, 1, true, "Encore 1 Rebond", 30,
     255, 0, 0},
    {"piercing 0 still shown", &GameState::ball_kind, BALL_PIERCING, &GameState::piercing_bounces, 0, true,
     "Encore 0 Rebond", 30, 255, 0, 0},
    {"piercing count without the ball", &GameState::piercing_bounces, 9, nullptr, 0, false, "", 0, 0, 0, 0},
    {"big 1", &GameState::big_paddle_bounces, 1, nullptr, 0, true, "Encore 1 Rebond", 45, 0, 40, 255},
    {"big 2", &GameState::big_paddle_bounces, 2, nullptr, 0, true, "Encore 2 Rebonds", 45, 0, 40, 255},
    {"big 0", &GameState::big_paddle_bounces, 0, nullptr, 0, false, "", 0, 0, 0, 0},
    {"autopilot 10", &GameState::autopilot_bounces, 10, nullptr, 0, true, "Encore 10 Rebonds", 60, 255, 255, 0},
    {"autopilot -1", &GameState::autopilot_bounces, -1, nullptr, 0, false, "", 0, 0, 0, 0},
    {"free 1", &GameState::free_paddle_bounces, 1, nullptr, 0, true, "Encore 1 Rebond", 75, 255, 180, 0},
    {"free 3", &GameState::free_paddle_bounces, 3, nullptr, 0, true, "Encore 3 Rebonds", 75, 255, 180, 0},
    {"missiles 1", &GameState::missiles_left, 1, nullptr, 0, true, "Encore 1 Missile", 90, 150, 100, 200},
    {"missiles 12", &GameState::missiles_left, 12, nullptr, 0, true, "Encore 12 Missiles", 90, 150, 100, 200},
    {"missiles -1", &GameState::missiles_left, -1, nullptr, 0, false, "", 0, 0, 0, 0},
};

TEST_F(StatusLineTest, EachCounterOnItsOwn) {
  for (const RowCase& c : ROW_CASES) {
    // Two widths prove that the column follows the field's right edge: x is 520 for 640 and 680
    // for 800.
    for (int width : {640, 800}) {
      // The bench keeps adding to this list, so without the clear the size checks below would
      // count earlier cases too.
      bench().texts.clear();
      clear_power_ups();
      game.field_width = width;
      game.*c.field = c.value;
      if (c.second_field) game.*c.second_field = c.second_value;
      draw_status_line();
      if (!c.shown) {
        EXPECT_TRUE(bench().texts.empty()) << c.name;
        continue;
      }
      // Ends the test unless exactly one row was drawn, which also keeps the index below valid.
      ASSERT_EQ(bench().texts.size(), 1u) << c.name;
      const TextRecord& t = bench().texts[0];
      EXPECT_EQ(t.text, c.text) << c.name;
      EXPECT_EQ(t.x, width - 120) << c.name;
      EXPECT_EQ(t.y, c.y) << c.name;
      EXPECT_EQ((std::vector<int>{t.red, t.green, t.blue}), (std::vector<int>{c.red, c.green, c.blue})) << c.name;
    }
  }
}

// Each row has a fixed height: with the first three and the fifth hidden, autopilot stays at 60
// and missiles at 90 instead of moving up.
TEST_F(StatusLineTest, RowsKeepTheirPlacesWhenRowsAboveAreHidden) {
  clear_power_ups();
  game.field_width = 800;
  game.autopilot_bounces = 4;
  game.missiles_left = 2;
  draw_status_line();
  ASSERT_EQ(bench().texts.size(), 2u);
  EXPECT_EQ(bench().texts[0].y, 60);
  EXPECT_EQ(bench().texts[0].text, "Encore 4 Rebonds");
  EXPECT_EQ(bench().texts[1].y, 90);
  EXPECT_EQ(bench().texts[1].text, "Encore 2 Missiles");
}

TEST_F(StatusLineTest, AllSixRowsInAPlayFrameOfA640Level) {
  LevelSpec level;
  level.field_width = 640;
  level.field_height = 480;
  level.bricks = {{1, 100, 100}};
  start_playing({level});
  game.slow_hits = 3;
  game.ball_kind = BALL_PIERCING;
  game.piercing_bounces = 5;
  game.big_paddle_bounces = 1;
  game.autopilot_bounces = 2;
  game.free_paddle_bounces = 6;
  game.missiles_left = 1;
  // Taken before the pass, this flip count equals the frame number stored with the texts drawn
  // during it. Together with x 520, which is 640 - 120, it picks out this frame's status rows.
  const int frame = bench().flips;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);  // ball resting: nothing counts down
  std::vector<TextRecord> rows;
  for (const TextRecord& t : bench().texts)
    if (t.frame == frame && t.x == 520) rows.push_back(t);
  const std::vector<std::string> expected = {"Encore 3 Briques", "Encore 5 Rebonds", "Encore 1 Rebond",
                                             "Encore 2 Rebonds", "Encore 6 Rebonds", "Encore 1 Missile"};
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].text, expected[i]);
    // Rows are 15 apart: index 0 gives 15 and index 5 gives 90.
    EXPECT_EQ(rows[i].y, 15 + 15 * int(i));
  }
  // The status line is the last drawing of the frame.
  EXPECT_EQ(bench().texts.back().text, "Encore 1 Missile");
}

TEST_F(StatusLineTest, NothingShowsWithoutPowerUps) {
  start_playing({LevelSpec{}});
  // Counted after play has started, so only texts added by the two passes can fail the test.
  const std::size_t texts_before = bench().texts.size();
  ASSERT_EQ(run_passes(2), STILL_RUNNING);
  EXPECT_EQ(bench().texts.size(), texts_before);
}

}  // namespace
