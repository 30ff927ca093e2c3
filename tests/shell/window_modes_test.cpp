// Fullscreen and the focus during play: F11 or Alt+Enter switch on the press, a size key leaves
// fullscreen for that size, the title screen takes neither, and a window that loses the keyboard
// focus pauses play as P does, until Space is pressed and released.
#include "platform/platform.h"
#include "tests/support/harness.h"

namespace {

using WindowModesTest = GameTest;

// These tests drive the real game on the headless platform and read back what it did. Each one
// sets held or queued keys, the button or the focus flag on the shared bench(), runs passes of the
// main loop, then checks the logged window operations, flips and waits or the game record. Held
// keys stay held from pass to pass until a test changes them, so a pass with an empty list stands
// for a release.
LevelSpec plain_level() {
  LevelSpec level;
  level.bricks = {{1, 64, 32}, {2, 96, 32}};
  return level;
}

// Picks the fullscreen switches out of the log in their order, so that other operations, such as a
// size change, don't upset the counts. An op with a at 0 leaves fullscreen.
std::vector<WindowOp> fullscreen_ops() {
  std::vector<WindowOp> ops;
  for (const WindowOp& op : bench().window_ops)
    if (op.kind == WINDOW_FULLSCREEN) ops.push_back(op);
  return ops;
}

struct ToggleKeys {
  const char* name;
  std::vector<int> keys;
  bool toggles;
};

class FullscreenKeyTest : public GameTest, public testing::WithParamInterface<ToggleKeys> {};

TEST_P(FullscreenKeyTest, APressSwitchesOnceHoweverLongItIsHeld) {
  start_playing({plain_level()});
  bench().keys_held = GetParam().keys;
  ASSERT_EQ(run_passes(5), STILL_RUNNING);
  if (!GetParam().toggles) {
    EXPECT_TRUE(fullscreen_ops().empty());
    EXPECT_FALSE(bench().fullscreen);
    return;
  }
  ASSERT_EQ(fullscreen_ops().size(), 1u) << "held for five frames, switched once";
  EXPECT_TRUE(bench().fullscreen);
  // The release needs a pass of its own: without it the next hold would be the same long press,
  // and the count would stay at 1.
  bench().keys_held = {};
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  bench().keys_held = GetParam().keys;
  ASSERT_EQ(run_passes(3), STILL_RUNNING);
  ASSERT_EQ(fullscreen_ops().size(), 2u);
  EXPECT_EQ(fullscreen_ops()[1].a, 0) << "the second press gives the window back";
  EXPECT_FALSE(bench().fullscreen);
}

INSTANTIATE_TEST_SUITE_P(Keys, FullscreenKeyTest,
                         testing::Values(ToggleKeys{"F11", {KEY_F11}, true},
                                         ToggleKeys{"AltEnter", {KEY_ALT, KEY_ENTER}, true},
                                         ToggleKeys{"AltGrKeypadEnter", {KEY_ALT_GR, KEY_PAD_ENTER}, true},
                                         ToggleKeys{"EnterAlone", {KEY_ENTER}, false},
                                         ToggleKeys{"AltAlone", {KEY_ALT}, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WindowModesTest, ASizeKeyInFullscreenLeavesItForThatSize) {
  start_playing({plain_level()});
  bench().keys_held = {KEY_F11};
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  ASSERT_TRUE(bench().fullscreen);
  // Forgets the switch into fullscreen, so that index 0 below is the first operation the size key
  // causes.
  bench().window_ops.clear();
  bench().keys_held = {KEY_PAD_1};
  ASSERT_EQ(run_passes(2), STILL_RUNNING);
  EXPECT_FALSE(bench().fullscreen);
  ASSERT_GE(bench().window_ops.size(), 2u);
  EXPECT_EQ(bench().window_ops[0].kind, WINDOW_FULLSCREEN);
  EXPECT_EQ(bench().window_ops[0].a, 0);
  EXPECT_EQ(bench().window_ops[1].kind, WINDOW_SET_SIZE);
  EXPECT_EQ(bench().client_width, 640);
  EXPECT_EQ(bench().client_height, 480);
  EXPECT_EQ(fullscreen_ops().size(), 1u) << "left once, not again while the key is held";
}

// start_playing would press Space and leave the title screen, so this test writes the level and
// runs start-up itself.
TEST_F(WindowModesTest, TheTitleScreenTakesNeitherFullscreenNorTheFocus) {
  write_file("nivo1.zor", level_bytes(plain_level()));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  bench().keys_held = {KEY_F11};
  bench().focus_lost = true;
  ASSERT_EQ(run_passes(10), STILL_RUNNING);
  EXPECT_TRUE(fullscreen_ops().empty());
  EXPECT_EQ(game.loop_entry, TITLE_LOOP);
  EXPECT_EQ(bench().flips, 10) << "every title frame is shown: no pause";
}

TEST_F(WindowModesTest, LosingTheFocusDuringPlayPausesUntilSpaceIsPressedAndReleased) {
  start_playing({plain_level()});
  bench().button = 1;
  ASSERT_EQ(run_passes(10), STILL_RUNNING);  // the ball in flight
  const int flips = bench().flips;
  const int ball_y = game.ball_y;
  bench().focus_lost = true;
  // The frame's own snapshot, then the pause loop: nothing, Space held, Space up.
  bench().queued_keys = {{}, {}, {KEY_SPACE}, {}};
  // Marks where this pass's waits begin, as the log still holds those of earlier passes.
  const std::size_t waits = bench().waits.size();
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_TRUE(bench().queued_keys.empty());
  EXPECT_EQ(std::vector<int>(bench().waits.begin() + waits, bench().waits.end()), std::vector<int>({3, 3, 3, 0}))
      << "the pause's 3 ms steps, then the frame wait";
  EXPECT_EQ(bench().flips, flips + 1) << "the paused frame is shown once the pause ends";
  EXPECT_EQ(game.ball_y, ball_y - 2) << "one step only, the frame that paused";

  bench().focus_lost = false;
  ASSERT_EQ(run_passes(2), STILL_RUNNING);
  // The ball rises 2 a frame: 2 in the frame that paused and 2 x 2 in these two passes make 6.
  EXPECT_EQ(game.ball_y, ball_y - 6) << "play goes on once the focus is back";
}

TEST_F(WindowModesTest, WithoutSpaceAnUnfocusedPauseDoesNotEnd) {
  start_playing({plain_level()});
  bench().focus_lost = true;
  bench().keys_held = {};
  // run_passes catches HeadlessExit only, so the HeadlessStuck that breaks the endless pause gets
  // through to here.
  EXPECT_THROW(run_passes(1), HeadlessStuck);
}

}  // namespace
