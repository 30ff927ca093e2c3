// The starfield: the order of its random draws and the tables they fill, the stars' dots, the
// fall steps of the four bands with and without the boost, the sideways drift and the wraps.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "present/present.h"
#include "tests/support/harness.h"

namespace {

using StarsTest = GameTest;

struct StarDraws {
  int red, green, blue, y, offset, x;  // raw answers of platform_random_number
};

// Readable, distinct answers that stay inside their ranges for the field.
StarDraws draws_for(int star, int width = 800, int height = 600) {
  return {star % 256, (star * 7) % 256,        (255 - star) % 256, (star * 3) % (height + 1),
          star % 11,  (star * 5) % (width + 1)};
}

void queue_star_draws(int width, int height) {
  for (int star = 1; star <= STAR_COUNT; ++star) {
    const StarDraws d = draws_for(star, width, height);
    for (int value : {d.red, d.green, d.blue, d.y, d.offset, d.x}) bench().queued_random.push_back(value);
  }
}

void start_with_queued_stars(const LevelSpec& level = LevelSpec{}) {
  write_file("nivo1.zor", level_bytes(level));
  queue_star_draws(level.field_width, level.field_height);
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  ASSERT_TRUE(bench().queued_random.empty());
}

TEST_F(StarsTest, SixDrawsPerStarInTheirOrderStarAfterStar) {
  start_with_queued_stars();
  // Start-up draws nothing else at random.
  ASSERT_EQ(bench().random_requests.size(), 6u * STAR_COUNT);
  for (int star = 1; star <= STAR_COUNT; ++star) {
    const std::size_t first = 6u * (star - 1);
    const std::vector<int> asked(bench().random_requests.begin() + first, bench().random_requests.begin() + first + 6);
    EXPECT_EQ(asked, (std::vector<int>{255, 255, 255, 600, 10, 800})) << "star " << star;
  }
}

TEST_F(StarsTest, TablesHoldTheDrawsPlusOne) {
  start_with_queued_stars();
  ASSERT_GE(game.star_x.size(), 502u);
  for (int star = 1; star <= STAR_COUNT; ++star) {
    const StarDraws d = draws_for(star);
    EXPECT_EQ(game.star_y[star], d.y + 1) << star;
    EXPECT_EQ(game.star_offset[star], d.offset + 1) << star;
    EXPECT_EQ(game.star_x[star], d.x + 1) << star;
  }
  EXPECT_EQ(game.star_x[0], 0);
  EXPECT_EQ(game.star_x[151], 0);
}

TEST_F(StarsTest, EachStarIsA6By6SpriteWithA2By2DotOfItsColour) {
  start_with_queued_stars();
  for (int star = 1; star <= STAR_COUNT; ++star) {
    const Surface* sprite = sprite_surface(1000 + star);
    ASSERT_NE(sprite, nullptr) << star;
    ASSERT_EQ(sprite->width, 6);
    ASSERT_EQ(sprite->height, 6);
    const StarDraws d = draws_for(star);
    const uint32_t colour = rgb(d.red, d.green, d.blue);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x)
        ASSERT_EQ(sprite->pixels[y * 6 + x], (x < 2 && y < 2) ? colour : 0u) << star << " at " << x << "," << y;
  }
  EXPECT_EQ(sprite_surface(1000), nullptr);
  EXPECT_EQ(sprite_surface(1151), nullptr);
}

TEST_F(StarsTest, TheFullRangesReachOnePastTheField) {
  write_file("nivo1.zor", level_bytes(LevelSpec{}));
  for (int star = 1; star <= STAR_COUNT; ++star)
    for (int value : {0, 0, 0, 600, 10, 800}) bench().queued_random.push_back(value);
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(game.star_y[1], 601);
  EXPECT_EQ(game.star_offset[1], 11);
  EXPECT_EQ(game.star_x[1], 801);
  EXPECT_EQ(sprite_surface(1001)->pixels[0], 0u);  // a black star: there, but invisible
}

// Places every star far from the edges so that one draw moves it without a wrap.
void park_stars(int x, int y) {
  for (int star = 1; star <= STAR_COUNT; ++star) {
    game.star_x[star] = x;
    game.star_y[star] = y;
  }
}

int band_step(int star) { return star <= 37 ? 1 : star <= 74 ? 2 : star <= 111 ? 3 : 5; }

struct DriftCase {
  int paddle_x;
  int boost;
  int sideways;  // +1 right, 0 straight down, -1 left
};

TEST_F(StarsTest, BandsFallByTheirStepPlusTheBoostAndDriftAwayFromThePaddle) {
  start_with_queued_stars();
  const int centre = 400;
  const DriftCase cases[] = {{centre - 1, 0, +1}, {centre, 0, 0},      {centre + 1, 0, -1}, {0, 0, +1},
                             {800, 0, -1},        {centre - 1, 3, +1}, {centre, 3, 0},      {centre + 1, 3, -1}};
  for (const DriftCase& c : cases) {
    park_stars(300, 200);
    game.paddle_x = c.paddle_x;
    game.speed_boost = c.boost;
    draw_stars();
    for (int star = 1; star <= STAR_COUNT; ++star) {
      const int step = band_step(star) + c.boost;
      EXPECT_EQ(game.star_y[star], 200 + step) << "star " << star << " paddle " << c.paddle_x;
      EXPECT_EQ(game.star_x[star], 300 + c.sideways * step) << "star " << star << " paddle " << c.paddle_x;
    }
  }
}

TEST_F(StarsTest, BoostedBandsFall4568) {
  start_with_queued_stars();
  park_stars(300, 200);
  game.paddle_x = 400;
  game.speed_boost = 3;
  draw_stars();
  const std::pair<int, int> samples[] = {{1, 4}, {37, 4}, {38, 5}, {74, 5}, {75, 6}, {111, 6}, {112, 8}, {150, 8}};
  for (auto [star, fall] : samples) EXPECT_EQ(game.star_y[star], 200 + fall) << star;
}

TEST_F(StarsTest, TheCentreIsTheFieldWidthHalvedRoundingDown) {
  LevelSpec level;
  level.field_width = 675;  // 27 columns of 25: the centre is 337
  level.brick_width = 25;
  start_with_queued_stars(level);
  const std::pair<int, int> paddle_and_x[] = {{337, 300}, {336, 301}, {338, 299}};
  for (auto [paddle, x] : paddle_and_x) {
    park_stars(300, 200);
    game.paddle_x = paddle;
    draw_stars();
    EXPECT_EQ(game.star_x[1], x) << paddle;
  }
}

struct WrapCase {
  const char* name;
  int x, y;
  int paddle_x;
  int next_x, next_y;  // star 1, band step 1, no boost
};

TEST_F(StarsTest, WrapsComeAfterTheDrawAndBeforeTheMove) {
  start_with_queued_stars();
  const WrapCase cases[] = {
      {"below the field", 300, 601, 400, 300, 2},
      {"on the bottom edge", 300, 600, 400, 300, 601},
      {"past the right edge", 801, 100, 399, 2, 101},
      {"on the right edge", 800, 100, 399, 801, 101},
      {"past the left edge", -1, 100, 401, 799, 101},
      {"on the left edge", 0, 100, 401, -1, 101},
      {"corner", 801, 601, 400, 1, 2},
  };
  for (const WrapCase& c : cases) {
    game.star_x[1] = c.x;
    game.star_y[1] = c.y;
    game.paddle_x = c.paddle_x;
    game.speed_boost = 0;
    draw_stars();
    EXPECT_EQ(game.star_x[1], c.next_x) << c.name;
    EXPECT_EQ(game.star_y[1], c.next_y) << c.name;
  }
}

TEST_F(StarsTest, StarsAreOpaqueAndDrawnWhereTheyWereBeforeTheirMove) {
  start_with_queued_stars();
  park_stars(-100, -100);  // everything off screen but the stars under test
  game.paddle_x = 400;
  game.speed_boost = 0;
  sprite_fill_rect(1001, 0, 0, 2, 2, 10, 20, 30);
  sprite_fill_rect(1150, 0, 0, 2, 2, 200, 100, 50);
  game.star_x[1] = 100;
  game.star_y[1] = 50;  // drawn at 50 + offset
  game.star_x[150] = 200;
  game.star_y[150] = 601;  // below the field: drawn there once more, off screen, then wrapped
  platform_clear_screen(255, 255, 255);
  draw_stars();
  const Surface& screen = screen_surface();
  auto at = [&](int x, int y) { return screen.pixels[y * screen.width + x]; };
  const int top = 50 + game.star_offset[1];
  EXPECT_EQ(at(100, top), rgb(10, 20, 30));
  EXPECT_EQ(at(101, top + 1), rgb(10, 20, 30));
  EXPECT_EQ(at(102, top), 0u);  // the sprite's black covers what was beneath it
  EXPECT_EQ(at(105, top + 5), 0u);
  EXPECT_EQ(at(106, top), rgb(255, 255, 255));
  EXPECT_EQ(at(100, top + 6), rgb(255, 255, 255));
  for (int y = 0; y < screen.height; ++y) EXPECT_NE(at(200, y), rgb(200, 100, 50)) << y;
  EXPECT_EQ(game.star_y[150], 1 + 5);
}

TEST_F(StarsTest, TitleStarsFallStraightDownUnderTheFirstPassStars) {
  // The first pass draws the stars once before the title branch, the first title frame once more.
  start_with_queued_stars();
  ASSERT_EQ(game.paddle_x, 400);
  std::vector<int> x_before(game.star_x), y_before(game.star_y);
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  ASSERT_EQ(game.loop_entry, TITLE_LOOP);
  for (int star = 1; star <= STAR_COUNT; ++star) {
    if (y_before[star] + 2 * band_step(star) > 600) continue;  // would wrap
    EXPECT_EQ(game.star_x[star], x_before[star]) << star;
    EXPECT_EQ(game.star_y[star], y_before[star] + 2 * band_step(star)) << star;
  }
}

TEST_F(StarsTest, PlayFramesDriftTheStarsAwayFromThePaddle) {
  start_playing({LevelSpec{}});
  park_stars(300, 100);
  game.paddle_x = 100;  // left of the centre; the resting ball's frame leaves stars to drift right
  const int paddle_before = game.paddle_x;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  if (game.paddle_x == paddle_before) {
    EXPECT_EQ(game.star_x[1], 301);
    EXPECT_EQ(game.star_x[150], 305);
  }
  EXPECT_EQ(game.star_y[1], 101);
  EXPECT_EQ(game.star_y[150], 105);
}

}  // namespace
