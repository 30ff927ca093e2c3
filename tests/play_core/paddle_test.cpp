// The paddle: the clamp to the field, the resting ball, and the drawing over the ball.
#include "tests/play_core/play_fixture.h"

namespace {

class PaddleTest : public GameTest {
 protected:
  void start() { start_playing({level_with_bricks({{1, 400, 100}})}); }
};

struct ClampCase {
  const char* name;
  int frames_before;  // resting passes before the one that is checked
  bool big;
  int pointer;
  int expected_paddle_x;
};

const ClampCase CLAMP_CASES[] = {
    // The paddle has not been drawn yet in the first play frame: its width still counts as 0.
    {"first frame far right", 0, false, 10000, 800 - 2},
    {"far right", 1, false, 10000, 800 - 50},
    {"far right, big paddle", 2, true, 10000, 800 - 98},
    {"at the right limit", 1, false, 750, 750},
    {"one past the right limit", 1, false, 751, 750},
    {"pointer at 0", 1, false, 0, 2},
    {"pointer at 1", 1, false, 1, 2},
    {"pointer at 2", 1, false, 2, 2},
    {"pointer at 3", 1, false, 3, 3},
};

void PrintTo(const ClampCase& c, std::ostream* out) { *out << c.name; }

class PaddleClampTest : public PaddleTest, public testing::WithParamInterface<ClampCase> {};

TEST_P(PaddleClampTest, ClampHoldsThePaddleInsideTheField) {
  const ClampCase& c = GetParam();
  start();
  if (c.big) game.big_paddle_bounces = 5;
  ASSERT_EQ(run_passes(c.frames_before), STILL_RUNNING);
  point_at(c.pointer);
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.paddle_x, c.expected_paddle_x);
  EXPECT_EQ(game.paddle_draw_x, c.expected_paddle_x);
  EXPECT_EQ(game.paddle_width, c.big ? 96 : 48);
  // The resting ball follows the clamped paddle, at its left edge.
  EXPECT_EQ(game.ball_x, c.expected_paddle_x);
}

INSTANTIATE_TEST_SUITE_P(EachPointer, PaddleClampTest, testing::ValuesIn(CLAMP_CASES), NameOfCase());

TEST_F(PaddleTest, BigPaddleEndingInABounceStillClampsWithItsWidthThatFrame) {
  start();
  game.big_paddle_bounces = 5;
  point_at(10000);
  ASSERT_EQ(run_passes(2), STILL_RUNNING);
  ASSERT_EQ(game.paddle_x, 800 - 98);
  game.big_paddle_bounces = 0;  // as the last bounce leaves it
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.paddle_x, 800 - 98);
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.paddle_x, 800 - 50);
}

TEST_F(PaddleTest, RestingBallSitsTwentyFourPixelsAboveThePaddleAtItsLeftEdge) {
  start();
  const int pointers[] = {300, 300, 120, 640, 641};
  for (int pointer : pointers) {
    point_at(pointer);
    ASSERT_EQ(run_passes(1), STILL_RUNNING);
    EXPECT_EQ(game.paddle_x, pointer);
    EXPECT_EQ(game.paddle_y, 600 - 50);
    EXPECT_EQ(game.ball_x, pointer);
    EXPECT_EQ(game.ball_y, 600 - 50 - 24);
    EXPECT_EQ(game.ball_held, 1);
    EXPECT_EQ(game.paddle_contact, 0);
  }
  EXPECT_TRUE(bench().sounds.empty());
}

TEST_F(PaddleTest, FreeMovementTakesThePointersHeight) {
  start();
  game.free_paddle_bounces = 3;
  bench().pending_dy = 200;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.pointer_y, 200);
  EXPECT_EQ(game.paddle_y, 200);
  // The resting ball was put on the paddle before the paddle moved up: it uses last frame's y.
  EXPECT_EQ(game.ball_y, 600 - 50 - 24);
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.ball_y, 200 - 24);
}

TEST_F(PaddleTest, AutopilotDrawsThePaddleUnderTheBallAndOneFrameMore) {
  start();
  point_at(300);
  launch_ball();
  game.autopilot_bounces = 1;
  stage_ball_after_move(600, 300, 2, -2);
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.paddle_x, 300);
  EXPECT_EQ(game.paddle_draw_x, 600);
  game.autopilot_bounces = 0;
  game.autopilot_trailing = 1;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.paddle_draw_x, 602);
  EXPECT_EQ(game.autopilot_trailing, 0);
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.paddle_draw_x, 300);
}

// One channel of a translucent draw over an unknown pixel lies between these bounds.
void expect_blend_of(int shown, int over, int under_low, int under_high) {
  EXPECT_GE(shown, (over * 200 + under_low * 55) / 255 - 1);
  EXPECT_LE(shown, (over * 200 + under_high * 55 + 254) / 255 + 1);
}

int channel(uint32_t pixel, int shift) { return int((pixel >> shift) & 255); }

TEST_F(PaddleTest, PaddleIsDrawnTranslucentOverTheTranslucentBall) {
  start();
  // A pure red ball, so what lies under the paddle can be told from the paddle itself.
  sprite_fill_rect(SPRITE_BALL, 7, 6, 20, 20, 255, 0, 0);
  point_at(300);
  ASSERT_EQ(run_passes(2), STILL_RUNNING);
  ASSERT_EQ(game.ball_y, 550 - 24);
  const Surface* paddle = sprite_surface(SPRITE_SMALL_PADDLE);
  ASSERT_NE(paddle, nullptr);

  // Column 316 and row 551 lie in the ball's lowest rows and in the paddle's second row.
  const uint32_t paddle_pixel = paddle->pixels[1 * paddle->width + 16];
  ASSERT_NE(paddle_pixel, 0u);
  const uint32_t shown = shown_pixel(316, 551);
  for (int shift : {16, 8, 0}) {
    SCOPED_TRACE(shift);
    const int ball_channel = shift == 16 ? 255 : 0;
    // Under the paddle: the ball drawn at 200 over whatever was there.
    const int ball_low = (ball_channel * 200) / 255, ball_high = (ball_channel * 200 + 255 * 55 + 254) / 255;
    expect_blend_of(channel(shown, shift), channel(paddle_pixel, shift), ball_low, ball_high);
  }
  // Above the paddle only the ball: red at 200 of 255 over the backdrop.
  const uint32_t ball_only = shown_pixel(316, 540);
  EXPECT_GE(channel(ball_only, 16), 199);
  EXPECT_LE(channel(ball_only, 8), 56);
}

}  // namespace
