// Ball loss and level end: what a loss brings back and what it keeps, the level-complete test
// before the loss, and the end after the last level.
#include "tests/play_core/play_fixture.h"

namespace {

// Runs whole passes of the game and checks the state each leaves when a level ends or the ball is
// lost. Each test loads its levels and fixes the random draws through start, most launch the ball,
// and then one pass is set up to meet the event. Sound 3 marks a broken brick, sound 2 a lost
// ball. The pass that moves on to the next level shows no frame, so an unchanged flip count
// identifies it.
class LevelEndTest : public GameTest {
 protected:
  void start(const std::vector<LevelSpec>& levels) {
    start_playing(levels);
    answer_every_draw(2);
  }
};

TEST_F(LevelEndTest, LastBrickAndTheBottomInOneFrameGoToTheNextLevelWithoutALoss) {
  start({level_with_bricks({{1, 400, 590}}), level_with_bricks({{1, 400, 100}})});
  point_at(200);
  launch_ball();
  // At y 591 the ball overlaps the brick at 590 and is also past the bottom limit. The
  // level-complete test has to come first, or this pass would play sound 2 as well.
  stage_ball_after_move(400, 591, 2, 2);
  const int flips = bench().flips;
  EXPECT_EQ(pass_sounds(), std::vector<int>{3});
  EXPECT_EQ(bench().flips, flips);
  EXPECT_EQ(game.level_number, 2);
  EXPECT_EQ(game.level_file_name, "nivo2.zor");
  EXPECT_EQ(game.ball_lost, 0);
  EXPECT_EQ(game.remaining_bricks, 1);

  // The next level is played normally after its launch, not lost at once.
  launch_ball();
  for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(pass_sounds(), std::vector<int>{});
  EXPECT_EQ(game.level_number, 2);
  EXPECT_EQ(game.ball_y, 526 - 10 * 2);
}

TEST_F(LevelEndTest, LossBringsEveryBrickBackAndClearsThePowerUps) {
  start({level_with_bricks({{1, 300, 200}, {2, 500, 200}, {3, 100, 100}})});
  point_at(200);
  launch_ball();
  stage_ball_after_move(310, 201, 2, -2);
  EXPECT_EQ(pass_sounds(), std::vector<int>{3});
  stage_ball_after_move(510, 201, 2, -2);
  EXPECT_EQ(pass_sounds(), std::vector<int>{3});
  ASSERT_EQ(game.remaining_bricks, 1);
  // A removed brick has its x moved to 650, so the loss has to restore positions as well as the
  // count.
  ASSERT_EQ(game.brick_x[0], 650);

  game.big_paddle_bounces = 4;
  game.ball_kind = BALL_PIERCING;
  game.piercing_bounces = 3;
  game.free_paddle_bounces = 2;
  game.autopilot_bounces = 0;
  game.missiles_left = 7;
  game.slow_hits = 5;
  game.speed_boost = 3;
  // The ball is placed by hand because stage_ball_after_move does not allow for the speed boost
  // set above.
  game.ball_x = 700;
  game.ball_y = 589;
  game.ball_dx = -4;
  game.ball_dy = 2;
  EXPECT_EQ(pass_sounds(), std::vector<int>{2});

  EXPECT_EQ(game.brick_count, 3);
  EXPECT_EQ(game.remaining_bricks, 3);
  const int places[][2] = {{300, 200}, {500, 200}, {100, 100}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(game.brick_x[k], places[k][0]);
    EXPECT_EQ(game.brick_y[k], places[k][1]);
  }
  EXPECT_EQ(game.level_number, 1);
  EXPECT_EQ(game.big_paddle_bounces, 0);
  // Only the kind is reset. The piercing count stays at 3, so after a loss a nonzero count does
  // not mean a piercing ball.
  EXPECT_EQ(game.ball_kind, BALL_NORMAL);
  EXPECT_EQ(game.free_paddle_bounces, 0);
  EXPECT_EQ(game.missiles_left, 0);
  EXPECT_EQ(game.slow_hits, 0);
  // Kept: the piercing count, the boost, the sideways step, the paddle.
  EXPECT_EQ(game.piercing_bounces, 3);
  EXPECT_EQ(game.speed_boost, 3);
  EXPECT_EQ(game.ball_dx, -4);
  EXPECT_EQ(game.paddle_x, 200);
  EXPECT_EQ(game.ball_x, 200);
  EXPECT_EQ(game.ball_y, 600 - 124);
  EXPECT_EQ(game.ball_dy, -2);

  // With no button pressed, the next pass moves the ball from its start height, 476, to its
  // resting place on the paddle, 526.
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.ball_held, 1);
  EXPECT_EQ(game.ball_y, 550 - 24);
}

TEST_F(LevelEndTest, ButtonHeldThroughALossLaunchesFromTheLevelStart) {
  start({level_with_bricks({{1, 300, 200}})});
  point_at(200);
  launch_ball();
  game.ball_x = 700;
  game.ball_y = 589;
  game.ball_dx = 3;
  game.ball_dy = 2;
  // The loop head samples the reading of the pass before, so a press read in the losing pass
  // launches the ball in the very next one, while it is still at y 476.
  bench().button = 1;
  EXPECT_EQ(pass_sounds(), std::vector<int>{2});
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.launch_latch, 1);
  EXPECT_EQ(game.ball_held, 0);
  // It leaves from (paddle_x, field_height - 124) without resting on the paddle.
  EXPECT_EQ(game.ball_x, 203);
  EXPECT_EQ(game.ball_y, 600 - 124 - 2);
}

struct EmptyLevelCase {
  const char* name;
  std::vector<BrickSpec> bricks;
};

// Indestructible bricks count in remaining_bricks, so the second level starts with 2 remaining and
// still has nothing to break.
const EmptyLevelCase EMPTY_LEVELS[] = {
    {"no bricks", {}},
    {"only indestructible bricks", {{INDESTRUCTIBLE_TYPE, 300, 200}, {INDESTRUCTIBLE_TYPE, 400, 200}}},
};

void PrintTo(const EmptyLevelCase& c, std::ostream* out) { *out << c.name; }

class EmptyLevelTest : public LevelEndTest, public testing::WithParamInterface<EmptyLevelCase> {};

TEST_P(EmptyLevelTest, LevelWithoutBreakableBricksEndsAtItsFirstLaunch) {
  const EmptyLevelCase& c = GetParam();
  start({level_with_bricks(c.bricks), level_with_bricks({{1, 400, 100}})});
  // Resting, the test does not run.
  ASSERT_EQ(run_passes(5), STILL_RUNNING);
  EXPECT_EQ(game.level_number, 1);
  bench().button = 1;
  // This pass only reads the press; the launch, and with it the level's end, comes one pass later.
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.level_number, 1);
  const int flips = bench().flips;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);  // the launch frame
  EXPECT_EQ(game.level_number, 2);
  EXPECT_EQ(bench().flips, flips);
  EXPECT_EQ(game.loop_entry, LOOP_HEAD);
}

INSTANTIATE_TEST_SUITE_P(EachLevel, EmptyLevelTest, testing::ValuesIn(EMPTY_LEVELS), NameOfCase());

TEST_F(LevelEndTest, ClearingTheLastLevelEndsTheGame) {
  start({level_with_bricks({{1, 400, 200}})});
  launch_ball();
  stage_ball_after_move(410, 201, 2, -2);
  // pass_sounds cannot be used here: it expects the game to be still running after the pass.
  EXPECT_EQ(run_passes(1), 0);
  ASSERT_FALSE(bench().boxes.empty());
  EXPECT_EQ(bench().boxes.back().title, "ERREUR");
  EXPECT_EQ(bench().boxes.back().text, "c'etait le dernier nivo !!");
  EXPECT_EQ(bench().sounds.back().number, 3);
}

}  // namespace
