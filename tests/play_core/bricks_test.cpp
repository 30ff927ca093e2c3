// Brick hits: the first touching brick by index, the normal, piercing and indestructible bounce
// rules with their exact comparisons, and where removed bricks are parked.
#include "tests/play_core/play_fixture.h"

namespace {

constexpr int BX = 400, BY = 200;         // the brick under test
const BrickSpec FAR_BRICK = {1, 40, 60};  // keeps the level going

class BricksTest : public GameTest {
 protected:
  void start(const std::vector<BrickSpec>& bricks) {
    start_playing({level_with_bricks(bricks)});
    answer_every_draw(2);
    point_at(0);
    launch_ball();
  }
  bool parked(int k) { return game.brick_x[k] == 650 && game.brick_y[k] == 650; }
};

TEST_F(BricksTest, OnlyTheLowerIndexOfTwoTouchedBricksIsHit) {
  start({{1, BX, BY}, {1, BX - 32, BY}, FAR_BRICK});
  // The ball straddles both bricks from below.
  stage_ball_after_move(383, 200, 1, -2);
  EXPECT_EQ(pass_sounds(), std::vector<int>{3});
  EXPECT_TRUE(parked(0));
  EXPECT_EQ(game.brick_x[1], BX - 32);
  EXPECT_EQ(game.brick_y[1], BY);
  EXPECT_EQ(game.remaining_bricks, 2);
  // Left edge 383 < 400 turns it; its centre 216 is not below 200 + 16, so it keeps rising.
  EXPECT_EQ(game.ball_dx, -1);
  EXPECT_EQ(game.ball_dy, -2);

  // The other brick is hit in a later frame.
  stage_ball_after_move(380, 200, -1, -2);
  EXPECT_EQ(pass_sounds(), std::vector<int>{3});
  EXPECT_EQ(game.brick_x[1], 650);
  EXPECT_EQ(game.remaining_bricks, 1);
}

struct BounceCase {
  const char* name;
  int x, y, dx, dy;  // the ball after this pass's move
  int expected_dx, expected_dy;
};

const BounceCase NORMAL_CASES[] = {
    {"from below near the left edge: both steps turn", 390, 201, 2, -2, -2, 2},
    {"from below, left edges level: only the vertical turns", 400, 201, -2, -2, -2, 2},
    {"from below in the middle", 410, 201, 2, -2, 2, 2},
    {"centre level with the brick's bottom: nothing turns", 410, 200, 2, -2, 2, -2},
    {"from above", 410, 180, 2, 2, 2, -2},
    {"centre level with the brick's top: nothing turns", 410, 184, 2, 2, 2, 2},
    {"right side", 420, 192, -2, -2, 2, -2},
    {"centre level with the brick's right edge", 416, 192, -2, -2, -2, -2},
};

void PrintTo(const BounceCase& c, std::ostream* out) { *out << c.name; }

class NormalBounceTest : public BricksTest, public testing::WithParamInterface<BounceCase> {};

TEST_P(NormalBounceTest, NormalBallBounceRules) {
  const BounceCase& c = GetParam();
  start({{2, BX, BY}, FAR_BRICK});
  stage_ball_after_move(c.x, c.y, c.dx, c.dy);
  EXPECT_EQ(pass_sounds(), std::vector<int>{3});
  EXPECT_EQ(game.ball_dx, c.expected_dx);
  EXPECT_EQ(game.ball_dy, c.expected_dy);
  EXPECT_TRUE(parked(0));
  EXPECT_EQ(game.remaining_bricks, 1);
  EXPECT_EQ(game.brick_contact, 0);
}

INSTANTIATE_TEST_SUITE_P(EachSide, NormalBounceTest, testing::ValuesIn(NORMAL_CASES), NameOfCase());

// Every draw answers 2, so the fresh speed r is 3.
const BounceCase INDESTRUCTIBLE_CASES[] = {
    {"centre 2 below the top turns", 408, 186, 2, 2, 2, -2},
    {"band top keeps ball_dy", 408, 187, 2, 2, 2, 2},
    {"band middle keeps ball_dy", 408, 192, 2, -2, 2, -2},
    {"band bottom keeps ball_dy", 408, 197, 2, -2, 2, -2},
    {"centre 14 below the top turns", 408, 198, 2, -2, 2, 2},
    {"left edges level: sent left with the fresh speed", 400, 192, 2, -2, -3, -2},
    {"moving left, left of the brick: fresh speed", 396, 192, -5, -2, -3, -2},
    {"one pixel right of the left edge", 401, 192, 2, -2, 2, -2},
    {"centre on the right edge turns", 416, 192, 2, -2, -2, -2},
    {"centre one short of the right edge", 415, 192, 2, -2, 2, -2},
};

class IndestructibleBounceTest : public BricksTest, public testing::WithParamInterface<BounceCase> {};

TEST_P(IndestructibleBounceTest, IndestructibleBrickTurnsTheBallAndStays) {
  const BounceCase& c = GetParam();
  start({{INDESTRUCTIBLE_TYPE, BX, BY}, FAR_BRICK});
  const std::size_t first_draw = bench().random_requests.size();
  stage_ball_after_move(c.x, c.y, c.dx, c.dy);
  EXPECT_EQ(pass_sounds(), std::vector<int>{9});
  EXPECT_EQ(game.ball_dx, c.expected_dx);
  EXPECT_EQ(game.ball_dy, c.expected_dy);
  EXPECT_EQ(game.brick_x[0], BX);
  EXPECT_EQ(game.brick_y[0], BY);
  EXPECT_EQ(game.remaining_bricks, 2);
  // The fresh speed 1..4 is drawn at every indestructible hit, used or not.
  EXPECT_EQ(draws_of(3, first_draw), 1);
}

INSTANTIATE_TEST_SUITE_P(EachSide, IndestructibleBounceTest, testing::ValuesIn(INDESTRUCTIBLE_CASES), NameOfCase());

// The draws of one frame come in the order of its steps: the capsule roll and the fresh speed
// of the indestructible hit, then the right wall's fresh speed.
TEST_F(BricksTest, DrawsOfAFrameFollowItsSteps) {
  start({{INDESTRUCTIBLE_TYPE, 760, BY}, FAR_BRICK});
  const std::size_t first_draw = bench().random_requests.size();
  stage_ball_after_move(769, 192, 2, -2);
  EXPECT_EQ(pass_sounds(), (std::vector<int>{9, 12}));
  std::vector<int> hit_and_wall_draws;
  for (std::size_t i = first_draw; i < bench().random_requests.size(); ++i) {
    const int n = bench().random_requests[i];
    if (n == 8 || n == 3 || n == 4) hit_and_wall_draws.push_back(n);
  }
  EXPECT_EQ(hit_and_wall_draws, (std::vector<int>{8, 3, 4}));
  EXPECT_EQ(game.ball_x, 800 - 32);
  EXPECT_EQ(game.ball_dx, -3);
  EXPECT_EQ(game.ball_dy, -2);
}

struct PiercingCase {
  const char* name;
  int x, y, dx, dy;
  int expected_dx;
  std::vector<int> sounds;
};

const PiercingCase PIERCING_CASES[] = {
    {"centre left of the brick", 380, 190, 2, -2, 2, {2, 2, 3}},
    {"left edge more than 10 into the brick turns it", 411, 200, 2, -2, -2, {2, 2, 3}},
    {"left edge 10 into the brick", 410, 200, 2, -2, 2, {2, 3}},
    {"from above, keeps falling", 405, 180, 2, 2, 2, {2, 3}},
    {"from below, keeps rising", 405, 205, -2, -2, -2, {2, 3}},
};

void PrintTo(const PiercingCase& c, std::ostream* out) { *out << c.name; }

class PiercingBounceTest : public BricksTest, public testing::WithParamInterface<PiercingCase> {};

TEST_P(PiercingBounceTest, PiercingBallNeverTurnsVerticallyAtABrick) {
  const PiercingCase& c = GetParam();
  start({{3, BX, BY}, FAR_BRICK});
  game.ball_kind = BALL_PIERCING;
  stage_ball_after_move(c.x, c.y, c.dx, c.dy);
  EXPECT_EQ(pass_sounds(), c.sounds);
  EXPECT_EQ(game.ball_dx, c.expected_dx);
  EXPECT_EQ(game.ball_dy, c.dy);
  EXPECT_TRUE(parked(0));
}

INSTANTIATE_TEST_SUITE_P(EachSide, PiercingBounceTest, testing::ValuesIn(PIERCING_CASES), NameOfCase());

TEST_F(BricksTest, PiercingBallClearsAColumnOneBrickPerFrame) {
  start({{1, BX, BY}, {1, BX, BY - 16}, {1, BX, BY - 32}, {1, BX, BY - 48}, FAR_BRICK});
  game.ball_kind = BALL_PIERCING;
  stage_ball_after_move(398, 180, 1, -2);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(pass_sounds(), (std::vector<int>{2, 3}));
    for (int j = 0; j < 4; ++j) EXPECT_EQ(parked(j), j <= k);
    EXPECT_EQ(game.ball_dy, -2);
  }
  // The top brick is reached a few frames later.
  int frames = 0;
  while (!parked(3) && frames < 20) {
    const std::vector<int> sounds = pass_sounds();
    EXPECT_TRUE(sounds.empty() || sounds == (std::vector<int>{2, 3}));
    ++frames;
  }
  EXPECT_TRUE(parked(3));
  EXPECT_EQ(game.ball_dy, -2);
  EXPECT_EQ(game.remaining_bricks, 1);
}

TEST_F(BricksTest, ParkedBricksAreNeverTouchedAgain) {
  start({{1, BX, BY}, FAR_BRICK});
  stage_ball_after_move(410, 201, 2, -2);
  EXPECT_EQ(pass_sounds(), std::vector<int>{3});
  // The ball passes where the brick stood; nothing is hit and nothing is counted twice.
  for (int frame = 0; frame < 5; ++frame) {
    stage_ball_after_move(410, 201, 2, -2);
    EXPECT_EQ(pass_sounds(), std::vector<int>{});
  }
  EXPECT_EQ(game.remaining_bricks, 1);
}

// A later level whose field is shorter than the screen the first level opened: the parking
// place below that field would lie on the screen, so bricks are parked below the screen.
TEST_F(BricksTest, BricksOfAShortLevelAreParkedBelowTheScreen) {
  LevelSpec first = level_with_bricks({{1, BX, BY}, FAR_BRICK});
  LevelSpec short_level = level_with_bricks({{1, BX, BY}, FAR_BRICK});
  short_level.field_height = 400;
  LevelSpec tall_level = level_with_bricks({{1, BX, BY}, FAR_BRICK});
  tall_level.field_height = 700;
  start_playing({first, short_level, tall_level});
  answer_every_draw(2);
  ASSERT_EQ(platform_screen_height(), 592);

  struct Stage {
    int level, field_height, parking;
  };
  // 800 x 600 reaches below the 592-pixel screen; 400 does not; 700 does again.
  const Stage stages[] = {{1, 600, 650}, {2, 400, 592 + 50}, {3, 700, 750}};
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.level);
    ASSERT_EQ(game.level_number, stage.level);
    ASSERT_EQ(game.field_height, stage.field_height);
    // The first resting frame still puts the ball on the paddle's height of the level before.
    ASSERT_EQ(run_passes(2), STILL_RUNNING);
    launch_ball();
    stage_ball_after_move(410, 201, 2, -2);
    EXPECT_EQ(pass_sounds(), std::vector<int>{3});
    EXPECT_EQ(game.brick_x[0], stage.parking);
    EXPECT_EQ(game.brick_y[0], stage.parking);
    // Clear the far brick too, on to the next level.
    stage_ball_after_move(50, 61, 2, -2);
    if (stage.level < 3) {
      EXPECT_EQ(pass_sounds(), std::vector<int>{3});
    } else {
      EXPECT_EQ(run_passes(1), 0);
      EXPECT_EQ(bench().boxes.back().text, "c'etait le dernier nivo !!");
    }
  }
}

}  // namespace
