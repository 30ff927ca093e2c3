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

struct EdgeCase {
  const char* name;
  int x, y, dx, dy, boost;  // the ball before the pass
  int expected_x, expected_y, expected_dx, expected_dy;
  std::vector<int> sounds;
  int side_draws;  // platform_random_number(4) asked for a fresh side speed
};

// Every draw answers 2, so a fresh side speed is 3.
const EdgeCase EDGE_CASES[] = {
    {"left: exactly 2 does not bounce", 4, 300, -2, 2, 0, 2, 302, -2, 2, {}, 0},
    {"left: 1 bounces, not moved", 3, 300, -2, 2, 0, 1, 302, 3, 2, {12}, 1},
    {"left: boost reaches -6", 2, 300, -5, 2, 3, -6, 305, 3, 2, {12}, 1},
    {"top: exactly 2 does not bounce", 300, 4, 1, -2, 0, 301, 2, 1, -2, {}, 0},
    {"top: 1 bounces and is put at 2", 300, 3, 1, -2, 0, 301, 2, 1, 2, {12}, 0},
    {"top: with boost", 300, 6, 1, -2, 3, 304, 2, 1, 2, {12}, 0},
    {"right: exactly field - 32 does not bounce", 766, 300, 2, 2, 0, 768, 302, 2, 2, {}, 0},
    {"right: one past is clamped", 767, 300, 2, 2, 0, 768, 302, -3, 2, {12}, 1},
    {"right: with boost", 761, 300, 5, -2, 3, 768, 295, -3, -2, {12}, 1},
    {"top-left corner: left first, then top", 3, 3, -2, -2, 0, 1, 2, 3, 2, {12, 12}, 1},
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
  game.ball_x = c.x;
  game.ball_y = c.y;
  game.ball_dx = c.dx;
  game.ball_dy = c.dy;
  const std::size_t first_draw = bench().random_requests.size();
  EXPECT_EQ(pass_sounds(), c.sounds);
  EXPECT_EQ(game.ball_x, c.expected_x);
  EXPECT_EQ(game.ball_y, c.expected_y);
  EXPECT_EQ(game.ball_dx, c.expected_dx);
  EXPECT_EQ(game.ball_dy, c.expected_dy);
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
  int x, y, dx, dy;  // the ball after this pass's move
  int pointer_now;   // where the pointer puts paddle_x in this pass
  int expected_dx, expected_dy, expected_y;
  std::vector<int> sounds;
};

// The paddle was drawn at x = 400 (48 wide) and y = 550 last frame; its contact line is y 558.
const PaddleBounceCase PADDLE_BOUNCE_CASES[] = {
    {"falling onto the middle", 410, 535, 2, 2, 400, 2, -2, 533, {1}},
    {"centre on the contact line keeps falling", 410, 542, 2, 2, 400, 2, 2, 544, {1}},
    {"centre below the line keeps falling", 410, 548, -2, 2, 400, -2, 2, 550, {1}},
    {"left end", 384, 540, 2, 2, 400, -2, -2, 538, {4, 1}},
    {"just inside the left end", 386, 540, 2, 2, 400, 2, -2, 538, {1}},
    {"right end, whichever way it goes", 431, 540, -3, 2, 400, 3, -2, 538, {4, 1}},
    {"just inside the right end", 430, 540, -3, 2, 400, -3, -2, 538, {1}},
    {"pointer moved away this frame", 410, 540, 2, 2, 300, -2, -2, 538, {4, 1}},
    {"rising ball in contact is turned down", 410, 540, 2, -2, 400, 2, 2, 542, {1}},
};

void PrintTo(const PaddleBounceCase& c, std::ostream* out) { *out << c.name; }

class PaddleBounceTest : public BallTest, public testing::WithParamInterface<PaddleBounceCase> {};

TEST_P(PaddleBounceTest, PaddleBounceIsJudgedInThePaddleStep) {
  const PaddleBounceCase& c = GetParam();
  start();
  point_at(400);
  launch_ball();
  ASSERT_EQ(game.paddle_draw_x, 400);
  ASSERT_EQ(game.paddle_width, 48);
  stage_ball_after_move(c.x, c.y, c.dx, c.dy);
  point_at(c.pointer_now);
  EXPECT_EQ(pass_sounds(), c.sounds);
  EXPECT_EQ(game.paddle_contact, 0);
  EXPECT_EQ(game.ball_dx, c.expected_dx);
  EXPECT_EQ(game.ball_dy, c.expected_dy);
  EXPECT_EQ(game.ball_y, c.expected_y);
  EXPECT_EQ(game.ball_x, c.x);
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
