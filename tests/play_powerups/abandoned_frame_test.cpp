// A frame abandoned by a level clear or a lost ball leaves nothing of its paddle contact behind:
// the next attempt's ball rests quietly on the paddle and, once launched, leaves upward.
#include <vector>

#include "platform/input/input_front.h"
#include "platform/platform.h"
#include "tests/support/harness.h"

namespace {

constexpr int LAUNCH_X = 200;  // the ball is served here, away from the bricks near the paddle
constexpr int PADDLE_X = 400;

class AbandonedFrameTest : public GameTest {
 protected:
  void start(const std::vector<BrickSpec>& first_level_bricks) {
    LevelSpec first, second;
    first.bricks = first_level_bricks;
    second.bricks = {{1, 100, 100}};
    start_playing({first, second});
    bench().pending_dx = LAUNCH_X - input_front().pointer_x;
    bench().queued_random.assign(4000, 2);  // idle atoms, no capsule
    bench().button = 1;
    for (int pass = 0; pass < 3 && !(game.launch_latch == 1 && game.ball_held == 0); ++pass)
      ASSERT_EQ(run_passes(1), STILL_RUNNING);
    ASSERT_EQ(game.launch_latch, 1);
    ASSERT_EQ(game.ball_held, 0);
    bench().button = 0;
    bench().pending_dx = PADDLE_X - input_front().pointer_x;
  }
  // A ball high in the field, far from bricks and paddle, for the passes that set a scene up.
  void park_ball() {
    game.ball_x = 600;
    game.ball_y = 300;
    game.ball_dx = 1;
    game.ball_dy = -2;
  }
  std::vector<int> pass() {
    const std::size_t first = bench().sounds.size();
    EXPECT_EQ(run_passes(1), STILL_RUNNING);
    return sounds_since(first);
  }
  // The attempt that follows: a quiet first frame, the ball resting, then a launch that rises.
  void expect_a_fresh_attempt() {
    EXPECT_EQ(pass(), std::vector<int>{}) << "no paddle sound before the ball was ever launched";
    EXPECT_EQ(game.ball_held, 1);
    EXPECT_EQ(game.ball_dy, -2);
    bench().button = 1;
    for (int pass = 0; pass < 3 && !(game.launch_latch == 1 && game.ball_held == 0); ++pass)
      ASSERT_EQ(run_passes(1), STILL_RUNNING);
    bench().button = 0;
    const int launched_at = game.ball_y;
    ASSERT_EQ(run_passes(1), STILL_RUNNING);
    EXPECT_EQ(game.ball_dy, -2);
    EXPECT_LT(game.ball_y, launched_at) << "the served ball rises";
  }
};

TEST_F(AbandonedFrameTest, AMissileClearsTheLevelWhileTheBallTouchesThePaddle) {
  // The only brick lies where the missile leaves the paddle: the first press removes it.
  start({{1, 420, 545}});
  park_ball();
  game.missiles_left = 1;
  game.missile_y = game.paddle_y;
  bench().button = 1;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  bench().button = 0;
  ASSERT_EQ(game.remaining_bricks, 0) << "the missile removed the last brick";
  ASSERT_EQ(game.level_number, 1);

  // Next frame the ball meets the paddle just as the level-complete test ends the level.
  game.ball_x = PADDLE_X - 1;
  game.ball_y = 542;
  game.ball_dx = 1;
  game.ball_dy = 2;
  const int flips = bench().flips;
  EXPECT_EQ(pass(), std::vector<int>{});
  ASSERT_EQ(game.level_number, 2);
  ASSERT_EQ(bench().flips, flips) << "the frame was abandoned";
  expect_a_fresh_attempt();
}

TEST_F(AbandonedFrameTest, ABallLostWhileTouchingALoweredFreePaddle) {
  start({{1, 100, 100}});
  park_ball();
  game.free_paddle_bounces = 3;
  bench().pending_dy = 585 - input_front().pointer_y;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  ASSERT_EQ(game.paddle_y, 585) << "the free paddle went down to the pointer";
  ASSERT_EQ(game.paddle_draw_x, PADDLE_X);

  // The ball passes the bottom limit overlapping the paddle's contact line.
  game.ball_x = PADDLE_X - 1;
  game.ball_y = 589;
  game.ball_dx = 1;
  game.ball_dy = 2;
  EXPECT_EQ(pass(), std::vector<int>{2});
  ASSERT_EQ(game.level_number, 1);
  ASSERT_EQ(game.free_paddle_bounces, 0);
  expect_a_fresh_attempt();
}

}  // namespace
