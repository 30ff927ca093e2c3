// The ball: the launch, the move with its boost, the edges and their strictness, the bottom, and
// the answer to a paddle contact given in the paddle step.
#include "tests/play_core/play_fixture.h"

namespace {

class BallTest : public GameTest {
 protected:
  // One breakable brick well away from every path the tests stage, so no level ends.
  void start() {
    start_playing({level_with_bricks({{1, 400, 100}})});
    answer_every_draw(2);
  }
};

TEST_F(BallTest, LaunchFrameMovesTheBallThenPutsItBackOnThePaddle) {
  start();
  point_at(300);
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  bench().button = 1;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);  // the press is only seen by this pass's reading
  EXPECT_EQ(game.launch_latch, 0);
  EXPECT_EQ(game.ball_held, 1);

  ASSERT_EQ(run_passes(1), STILL_RUNNING);  // the launch frame
  EXPECT_EQ(game.launch_latch, 1);
  EXPECT_EQ(game.ball_held, 0);
  EXPECT_EQ(game.ball_x, 300);
  EXPECT_EQ(game.ball_y, 550 - 24);
  EXPECT_EQ(game.loop_entry, FRAME_TOP);

  bench().button = 0;
  const int expected[][2] = {{302, 524}, {304, 522}, {306, 520}};
  for (const auto& position : expected) {
    ASSERT_EQ(run_passes(1), STILL_RUNNING);
    EXPECT_EQ(game.ball_x, position[0]);
    EXPECT_EQ(game.ball_y, position[1]);
    EXPECT_EQ(game.launch_latch, 1);  // letting the button go does not bring the ball back
  }
  EXPECT_TRUE(bench().sounds.empty());
}

// Where the ball is and the steps it takes.
struct BallMotion {
  int x, y, dx, dy;
};

struct EdgeCase {
  const char* name;
  BallMotion before;  // the ball before the pass
  int boost;          // speed_boost
  BallMotion after;
  std::vector<int> sounds;
  int side_draws;  // platform_random_number(4) asked for a fresh side speed
};

// Every draw answers 2, so a fresh side speed is 3.
const EdgeCase EDGE_CASES[] = {
    {.name = "left: exactly 2 does not bounce",
     .before = {.x = 4, .y = 300, .dx = -2, .dy = 2},
     .boost = 0,
     .after = {.x = 2, .y = 302, .dx = -2, .dy = 2},
     .sounds = {},
     .side_draws = 0},
    {.name = "left: 1 bounces, not moved",
     .before = {.x = 3, .y = 300, .dx = -2, .dy = 2},
     .boost = 0,
     .after = {.x = 1, .y = 302, .dx = 3, .dy = 2},
     .sounds = {12},
     .side_draws = 1},
    {.name = "left: boost reaches -6",
     .before = {.x = 2, .y = 300, .dx = -5, .dy = 2},
     .boost = 3,
     .after = {.x = -6, .y = 305, .dx = 3, .dy = 2},
     .sounds = {12},
     .side_draws = 1},
    {.name = "top: exactly 2 does not bounce",
     .before = {.x = 300, .y = 4, .dx = 1, .dy = -2},
     .boost = 0,
     .after = {.x = 301, .y = 2, .dx = 1, .dy = -2},
     .sounds = {},
     .side_draws = 0},
    {.name = "top: 1 bounces and is put at 2",
     .before = {.x = 300, .y = 3, .dx = 1, .dy = -2},
     .boost = 0,
     .after = {.x = 301, .y = 2, .dx = 1, .dy = 2},
     .sounds = {12},
     .side_draws = 0},
    {.name = "top: with boost",
     .before = {.x = 300, .y = 6, .dx = 1, .dy = -2},
     .boost = 3,
     .after = {.x = 304, .y = 2, .dx = 1, .dy = 2},
     .sounds = {12},
     .side_draws = 0},
    {.name = "right: exactly field - 32 does not bounce",
     .before = {.x = 766, .y = 300, .dx = 2, .dy = 2},
     .boost = 0,
     .after = {.x = 768, .y = 302, .dx = 2, .dy = 2},
     .sounds = {},
     .side_draws = 0},
    {.name = "right: one past is clamped",
     .before = {.x = 767, .y = 300, .dx = 2, .dy = 2},
     .boost = 0,
     .after = {.x = 768, .y = 302, .dx = -3, .dy = 2},
     .sounds = {12},
     .side_draws = 1},
    {.name = "right: with boost",
     .before = {.x = 761, .y = 300, .dx = 5, .dy = -2},
     .boost = 3,
     .after = {.x = 768, .y = 295, .dx = -3, .dy = -2},
     .sounds = {12},
     .side_draws = 1},
    {.name = "top-left corner: left first, then top",
     .before = {.x = 3, .y = 3, .dx = -2, .dy = -2},
     .boost = 0,
     .after = {.x = 1, .y = 2, .dx = 3, .dy = 2},
     .sounds = {12, 12},
     .side_draws = 1},
};

void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

class BallEdgeTest : public BallTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(BallEdgeTest, EdgesTurnTheBallWithStrictTestsInTheirOrder) {
  const EdgeCase& c = GetParam();
  start();
  point_at(0);
  launch_ball();
  // Idle atoms stay parked at x 0, y -5 and would take the corner ball's contacts.
  for (int k = 0; k < ATOM_COUNT; ++k) game.atom_x[k] = 500;
  game.speed_boost = c.boost;
  game.ball_x = c.before.x;
  game.ball_y = c.before.y;
  game.ball_dx = c.before.dx;
  game.ball_dy = c.before.dy;
  const std::size_t first_draw = bench().random_requests.size();
  EXPECT_EQ(pass_sounds(), c.sounds);
  EXPECT_EQ(game.ball_x, c.after.x);
  EXPECT_EQ(game.ball_y, c.after.y);
  EXPECT_EQ(game.ball_dx, c.after.dx);
  EXPECT_EQ(game.ball_dy, c.after.dy);
  EXPECT_EQ(draws_of(4, first_draw), c.side_draws);
}

INSTANTIATE_TEST_SUITE_P(EachEdge, BallEdgeTest, testing::ValuesIn(EDGE_CASES), NameOfCase());

TEST_F(BallTest, BoostFollowsTheSignOfEachStep) {
  start();
  launch_ball();
  game.speed_boost = 3;
  const int steps[][2] = {{2, -2}, {-1, -2}, {-4, 2}, {5, 2}};
  for (const auto& step : steps) {
    game.ball_x = 300;
    game.ball_y = 300;
    game.ball_dx = step[0];
    game.ball_dy = step[1];
    ASSERT_EQ(run_passes(1), STILL_RUNNING);
    EXPECT_EQ(game.ball_x, 300 + step[0] + (step[0] > 0 ? 3 : -3));
    EXPECT_EQ(game.ball_y, 300 + step[1] + (step[1] > 0 ? 3 : -3));
  }
}

TEST_F(BallTest, BallPastTheBottomIsLostWithItsSound) {
  start();
  point_at(100);
  launch_ball();
  game.ball_dx = -4;
  game.ball_x = 600;
  game.ball_y = 588;
  game.ball_dy = 2;
  EXPECT_EQ(pass_sounds(), std::vector<int>{});  // 590 is still in play
  EXPECT_EQ(game.ball_y, 590);
  EXPECT_EQ(game.ball_lost, 0);

  const int flips = bench().flips;
  EXPECT_EQ(pass_sounds(), std::vector<int>{2});
  EXPECT_EQ(bench().flips, flips);  // the rest of the frame is abandoned
  EXPECT_EQ(game.ball_lost, 0);
  EXPECT_EQ(game.ball_x, 100);
  EXPECT_EQ(game.ball_y, 600 - 124);
  EXPECT_EQ(game.ball_dy, -2);
  EXPECT_EQ(game.ball_dx, -4);  // the next ball leaves with the last sideways step
  EXPECT_EQ(game.loop_entry, LOOP_HEAD);
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.ball_held, 1);
  EXPECT_EQ(game.ball_y, 550 - 24);
}

struct PaddleBounceCase {
  const char* name;
  BallMotion ball;  // after this pass's move
  int pointer_now;  // where the pointer puts paddle_x in this pass
  int expected_dx, expected_dy, expected_y;
  std::vector<int> sounds;
};

// The paddle was drawn at x = 400 (48 wide) and y = 550 last frame; its contact line is y 558.
const PaddleBounceCase PADDLE_BOUNCE_CASES[] = {
    {.name = "falling onto the middle",
     .ball = {.x = 410, .y = 535, .dx = 2, .dy = 2},
     .pointer_now = 400,
     .expected_dx = 2,
     .expected_dy = -2,
     .expected_y = 533,
     .sounds = {1}},
    {.name = "centre on the contact line keeps falling",
     .ball = {.x = 410, .y = 542, .dx = 2, .dy = 2},
     .pointer_now = 400,
     .expected_dx = 2,
     .expected_dy = 2,
     .expected_y = 544,
     .sounds = {1}},
    {.name = "centre below the line keeps falling",
     .ball = {.x = 410, .y = 548, .dx = -2, .dy = 2},
     .pointer_now = 400,
     .expected_dx = -2,
     .expected_dy = 2,
     .expected_y = 550,
     .sounds = {1}},
    {.name = "left end",
     .ball = {.x = 384, .y = 540, .dx = 2, .dy = 2},
     .pointer_now = 400,
     .expected_dx = -2,
     .expected_dy = -2,
     .expected_y = 538,
     .sounds = {4, 1}},
    {.name = "just inside the left end",
     .ball = {.x = 386, .y = 540, .dx = 2, .dy = 2},
     .pointer_now = 400,
     .expected_dx = 2,
     .expected_dy = -2,
     .expected_y = 538,
     .sounds = {1}},
    {.name = "right end, whichever way it goes",
     .ball = {.x = 431, .y = 540, .dx = -3, .dy = 2},
     .pointer_now = 400,
     .expected_dx = 3,
     .expected_dy = -2,
     .expected_y = 538,
     .sounds = {4, 1}},
    {.name = "just inside the right end",
     .ball = {.x = 430, .y = 540, .dx = -3, .dy = 2},
     .pointer_now = 400,
     .expected_dx = -3,
     .expected_dy = -2,
     .expected_y = 538,
     .sounds = {1}},
    {.name = "pointer moved away this frame",
     .ball = {.x = 410, .y = 540, .dx = 2, .dy = 2},
     .pointer_now = 300,
     .expected_dx = -2,
     .expected_dy = -2,
     .expected_y = 538,
     .sounds = {4, 1}},
    {.name = "rising ball in contact is turned down",
     .ball = {.x = 410, .y = 540, .dx = 2, .dy = -2},
     .pointer_now = 400,
     .expected_dx = 2,
     .expected_dy = 2,
     .expected_y = 542,
     .sounds = {1}},
};

void PrintTo(const PaddleBounceCase& c, std::ostream* out) { *out << c.name; }

class PaddleBounceTest : public BallTest, public testing::WithParamInterface<PaddleBounceCase> {};

TEST_P(PaddleBounceTest, PaddleBounceIsJudgedInThePaddleStep) {
  const PaddleBounceCase& c = GetParam();
  start();
  point_at(400);
  launch_ball();
  ASSERT_EQ(game.paddle_draw_x, 400);
  ASSERT_EQ(game.paddle_width, SMALL_PADDLE_WIDTH);
  stage_ball_after_move(c.ball.x, c.ball.y, c.ball.dx, c.ball.dy);
  point_at(c.pointer_now);
  EXPECT_EQ(pass_sounds(), c.sounds);
  EXPECT_EQ(game.paddle_contact, 0);
  EXPECT_EQ(game.ball_dx, c.expected_dx);
  EXPECT_EQ(game.ball_dy, c.expected_dy);
  EXPECT_EQ(game.ball_y, c.expected_y);
  EXPECT_EQ(game.ball_x, c.ball.x);
}

INSTANTIATE_TEST_SUITE_P(EachContact, PaddleBounceTest, testing::ValuesIn(PADDLE_BOUNCE_CASES), NameOfCase());

TEST_F(BallTest, RestingBallDoesNotTouchThePaddle) {
  start();
  point_at(400);
  ASSERT_EQ(run_passes(2), STILL_RUNNING);
  launch_ball();
  // The launch frame tested the ball 2 pixels above its rest, and the rest is clear too.
  EXPECT_EQ(game.paddle_contact, 0);
  EXPECT_TRUE(bench().sounds.empty());
}

TEST_F(BallTest, FallingBallBelowTheContactLineKeepsFallingAndBouncesEveryFrameOfContact) {
  start();
  point_at(400);
  launch_ball();
  stage_ball_after_move(410, 542, 2, 2);
  // Each frame of contact moves it 2 more pixels down and plays sound 1 again.
  const int expected_y[] = {544, 548, 552, 556};
  for (int y : expected_y) {
    EXPECT_EQ(pass_sounds(), std::vector<int>{1});
    EXPECT_EQ(game.ball_y, y);
    EXPECT_EQ(game.ball_dy, 2);
  }
  int paddle_sounds = 4;
  for (int frame = 0; frame < 40 && game.ball_y > 500; ++frame) {
    const std::vector<int> sounds = pass_sounds();
    if (sounds == std::vector<int>{2}) break;
    EXPECT_EQ(game.ball_dy, 2);
    for (int sound : sounds) {
      EXPECT_EQ(sound, 1);
      ++paddle_sounds;
    }
  }
  // Lost at the bottom: the level restarted and the ball is back above the paddle.
  EXPECT_EQ(game.ball_y, 600 - 124);
  EXPECT_EQ(bench().sounds.back().number, 2);
  EXPECT_GE(paddle_sounds, 5);
  EXPECT_LE(paddle_sounds, 6);
}

}  // namespace
