// Start-up: the order of its steps and every way it can fail.
#include "tests/support/harness.h"

namespace {

using StartUpTest = GameTest;

TEST_F(StartUpTest, OpensTheFirstLevelsWindowThenThanksTheTesters) {
  write_file("nivo1.zor", level_bytes(LevelSpec{}));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  ASSERT_EQ(bench().window_ops.size(), 1u);
  EXPECT_EQ(bench().window_ops[0].kind, WINDOW_OPEN);
  EXPECT_EQ(bench().window_ops[0].a, 800);
  EXPECT_EQ(bench().window_ops[0].b, 592);
  ASSERT_EQ(bench().boxes.size(), 1u);
  EXPECT_EQ(bench().boxes[0].title, "yeeeeeha !");
  EXPECT_EQ(game.paddle_y, 550);
  EXPECT_EQ(game.paddle_x, 400);
  EXPECT_EQ(game.ball_y, 600 - 124);
  EXPECT_EQ(game.loop_entry, LOOP_HEAD);
}

}  // namespace
