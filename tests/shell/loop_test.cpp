// The main loop: the title branch, Space, Escape, the button sampled at the loop head, the
// restart that abandons its frame, and the window keys and pause of a play frame.
#include "platform/platform.h"
#include "tests/support/harness.h"

namespace {

using LoopTest = GameTest;

// One brick each of types 1, 2 and 3, all breakable, so a freshly loaded level has
// remaining_bricks at 3.
LevelSpec three_brick_level() {
  LevelSpec level;
  level.bricks = {{1, 64, 32}, {2, 96, 32}, {3, 128, 32}};
  return level;
}

TEST_F(LoopTest, TheFirstPassBranchesToTheTitleWhichWaitsForSpace) {
  // The level file has to exist before start-up, which loads level 1 even though the title is
  // shown first.
  write_file("nivo1.zor", level_bytes(three_brick_level()));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  bench().keys_held = {KEY_ESCAPE, KEY_P, KEY_3, KEY_PAGE_UP};  // nothing but Space acts on the title screen
  ASSERT_EQ(run_passes(10), STILL_RUNNING);
  EXPECT_EQ(game.title_shown, 1);
  EXPECT_EQ(game.loop_entry, TITLE_LOOP);
  // One flip for each of the ten passes: the title screen is drawn again each time round.
  EXPECT_EQ(bench().flips, 10);
  EXPECT_TRUE(bench().waits.empty()) << "the title loop does not wait the frame delay";
  EXPECT_EQ(bench().window_ops.size(), 1u);

  // Space reloads the level within this pass. The restart code is already used up and back to
  // RESTART_NONE when the pass ends, and the next pass starts at the loop head.
  bench().keys_held = {KEY_SPACE};
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(bench().flips, 10) << "the Space frame is never shown";
  EXPECT_EQ(game.restart_code, RESTART_NONE);
  EXPECT_EQ(game.loop_entry, LOOP_HEAD);
  EXPECT_EQ(game.window_open, 1);
  EXPECT_EQ(game.remaining_bricks, 3);
  EXPECT_EQ(bench().window_ops.size(), 1u) << "the reload does not reopen the window";

  // Space is let go so that the next pass is an ordinary play frame, the first one that is shown
  // after the title.
  bench().keys_held = {};
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.ball_held, 1);
  EXPECT_EQ(bench().flips, 11);
}

TEST_F(LoopTest, EscapeDuringPlayEndsInThatFrameWithStatusZero) {
  start_playing({three_brick_level()});
  ASSERT_EQ(run_passes(3), STILL_RUNNING);
  const int flips = bench().flips;
  bench().keys_held = {KEY_ESCAPE};
  EXPECT_EQ(run_passes(1), 0);
  // The flip count has not moved, so the game ends before the frame in which Escape is read
  // reaches the screen.
  EXPECT_EQ(bench().flips, flips);
}

TEST_F(LoopTest, EveryPlayFrameFlipsClearsAndWaitsTheFrameDelay) {
  // The delay is one raw byte, here 7, and is read at start-up, so the file must be written before
  // start_playing.
  write_file("vitesse.txt", std::string(1, char(7)));
  start_playing({three_brick_level()});
  // Waits made while starting are counted first and skipped in the comparison below.
  const std::size_t waits = bench().waits.size();
  ASSERT_EQ(run_passes(4), STILL_RUNNING);
  // With parentheses, vector<int>(4, 7) means four sevens, one wait for each frame; braces would
  // make it the two values 4 and 7.
  EXPECT_EQ(std::vector<int>(bench().waits.begin() + waits, bench().waits.end()), std::vector<int>(4, 7));
  EXPECT_EQ(screen_surface().pixels, std::vector<uint32_t>(screen_surface().pixels.size(), 0))
      << "the back buffer is black after the flip";
}

TEST_F(LoopTest, TheButtonIsSampledOnlyAtTheLoopHeadAndBallHeldLagsByOneFrame) {
  start_playing({three_brick_level()});
  ASSERT_EQ(run_passes(2), STILL_RUNNING);
  EXPECT_EQ(game.launch_latch, 0);
  EXPECT_EQ(game.ball_held, 1);

  // Pressing takes two passes to act: the first reads the button after the sample was taken, the
  // second samples it as down and launches. Moving the sample after the reading would shorten this
  // to one pass.
  bench().button = 1;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);  // this reading sees the button down
  EXPECT_EQ(game.launch_latch, 0) << "the sample was taken before this frame's reading";
  ASSERT_EQ(run_passes(1), STILL_RUNNING);  // sampled down: the launch frame
  EXPECT_EQ(game.launch_latch, 1);
  EXPECT_EQ(game.ball_held, 0) << "cleared at the end of the launch frame";
  EXPECT_EQ(game.loop_entry, FRAME_TOP);

  bench().button = 0;
  ASSERT_EQ(run_passes(3), STILL_RUNNING);
  EXPECT_EQ(game.launch_latch, 1) << "releasing the button does not concern the ball";
}

// A level without breakable bricks is left in the first frame after its launch.
TEST_F(LoopTest, AFrameThatRequestsBeginLevelDoesNoDrawingFlipOrWait) {
  LevelSpec walls;
  walls.bricks = {{INDESTRUCTIBLE_TYPE, 64, 32}};
  start_playing({walls, three_brick_level()});
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  // Counted after one settled frame, so the differences below cover just the two passes that
  // follow.
  const int flips = bench().flips;
  const std::size_t waits = bench().waits.size();
  const std::size_t texts = bench().texts.size();
  bench().button = 1;
  bench().keys_held = {KEY_PAGE_UP};        // would show and wait, were the frame to go on
  ASSERT_EQ(run_passes(1), STILL_RUNNING);  // this frame's reading sees the button
  ASSERT_EQ(run_passes(1), STILL_RUNNING);  // the launch frame: level 1 is complete
  EXPECT_EQ(game.level_number, 2);
  EXPECT_EQ(game.remaining_bricks, 3);
  // Of the two passes, the first flips once, shows one text and waits twice. The second goes into
  // begin_level and adds nothing to these counts, although PageUp is still held.
  EXPECT_EQ(bench().flips, flips + 1) << "only the frame before the launch was shown";
  EXPECT_EQ(bench().waits.size(), waits + 2) << "its PageUp wait and its frame wait, none after";
  EXPECT_EQ(bench().texts.size(), texts + 1);
}

TEST_F(LoopTest, AButtonHeldThroughARestartLaunchesTheNewBallAtOnce) {
  LevelSpec walls;
  walls.bricks = {{INDESTRUCTIBLE_TYPE, 64, 32}};
  start_playing({walls, three_brick_level()});
  // The button stays down across the level change, so level 2's loop head samples it as pressed
  // and launches without a new click.
  bench().button = 1;
  ASSERT_EQ(run_passes(3), STILL_RUNNING);  // reading, launch and level end, then level 2's first frame
  EXPECT_EQ(game.level_number, 2);
  EXPECT_EQ(game.launch_latch, 1) << "sampled at the loop head that begin_level entered";
  EXPECT_EQ(game.loop_entry, FRAME_TOP);
  EXPECT_EQ(game.ball_held, 0);
  bench().button = 0;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  // The ball is at 524, which is 2 less than 550 - 24, after one pass with the button already
  // released.
  EXPECT_EQ(game.ball_y, 550 - 24 - 2) << "the ball flies on without waiting for a new click";
}

TEST_F(LoopTest, AfterTheLastLevelTheGameSaysSoAndEnds) {
  LevelSpec walls;
  walls.bricks = {{INDESTRUCTIBLE_TYPE, 64, 32}};
  start_playing({walls});
  bench().button = 1;
  // Three passes are the upper limit; the game ends as soon as level 2 is asked for and not found.
  EXPECT_EQ(run_passes(3), 0);
  ASSERT_FALSE(bench().boxes.empty());
  EXPECT_EQ(bench().boxes.back().title, "ERREUR");
  EXPECT_EQ(bench().boxes.back().text, "c'etait le dernier nivo !!");
  // The name has already moved on to the level that could not be found, so it is not that of the
  // level last played.
  EXPECT_EQ(game.level_file_name, "nivo2.zor");
}

// Keys held together and the client size they must give. The order in the list carries no meaning,
// since it describes one snapshot of held keys.
struct SizeKeys {
  const char* name;
  std::vector<int> keys;
  int width, height;
};

void PrintTo(const SizeKeys& c, std::ostream* out) { *out << c.name; }

class WindowSizeTest : public GameTest, public testing::WithParamInterface<SizeKeys> {};

TEST_P(WindowSizeTest, TheLastHeldRowSetsTheClientSize) {
  start_playing({three_brick_level()});
  // Forgets the operations made while starting, so that the loop at the end sees those of this
  // frame alone.
  bench().window_ops.clear();
  bench().keys_held = GetParam().keys;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(bench().client_width, GetParam().width);
  EXPECT_EQ(bench().client_height, GetParam().height);
  EXPECT_EQ(platform_screen_width(), 800) << "the screen keeps its size";
  for (const WindowOp& op : bench().window_ops) EXPECT_EQ(op.kind, WINDOW_SET_SIZE);
}

// Where two sizes are asked for, the one handled later wins: 3 beats 0 although it is listed
// first, and 1 beats the pad's 0. Pad keys and the digit row act alike.
INSTANTIATE_TEST_SUITE_P(Keys, WindowSizeTest,
                         testing::Values(SizeKeys{"Zero", {KEY_0}, 320, 200}, SizeKeys{"PadOne", {KEY_PAD_1}, 640, 480},
                                         SizeKeys{"Two", {KEY_2}, 800, 600}, SizeKeys{"PadTwo", {KEY_PAD_2}, 800, 600},
                                         SizeKeys{"Three", {KEY_3}, 1024, 768},
                                         SizeKeys{"ZeroAndThree", {KEY_3, KEY_0}, 1024, 768},
                                         SizeKeys{"PadZeroAndOne", {KEY_PAD_0, KEY_1}, 640, 480}),
                         NameOfCase());

TEST_F(LoopTest, ArrowKeysMoveTheWindowFourPixelsAFrameFromTheDesktopCorner) {
  start_playing({three_brick_level()});
  bench().keys_held = {KEY_UP};
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(bench().window_x, 0);
  EXPECT_EQ(bench().window_y, -4);

  // Puts the position back to the corner so the next count starts at 0: 25 frames of 4 pixels give
  // 100.
  game.window_x = game.window_y = 0;
  bench().keys_held = {KEY_RIGHT};
  ASSERT_EQ(run_passes(25), STILL_RUNNING);
  EXPECT_EQ(bench().window_x, 100);
  EXPECT_EQ(bench().window_y, 0);

  bench().window_ops.clear();
  // The keys are listed out of order on purpose of the check: the moves still come as Up to -4,
  // Down back to 0, Right to 104 and Left back to 100.
  bench().keys_held = {KEY_LEFT, KEY_DOWN, KEY_RIGHT, KEY_UP};
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  ASSERT_EQ(bench().window_ops.size(), 4u) << "each held key moves once, Up, Down, Right, Left";
  EXPECT_EQ(bench().window_ops[0].b, -4);
  EXPECT_EQ(bench().window_ops[1].b, 0);
  EXPECT_EQ(bench().window_ops[2].a, 104);
  EXPECT_EQ(bench().window_ops[3].a, 100);
}

TEST_F(LoopTest, PauseEndsWhenSpaceIsReleasedThenTheFrameGoesOn) {
  start_playing({three_brick_level()});
  const int flips = bench().flips;
  // The frame's own snapshot holds P; the pause loop then sees Space up, held, held, up.
  bench().queued_keys = {{KEY_P}, {}, {KEY_SPACE}, {KEY_SPACE}, {}};
  bench().keys_held = {};
  const std::size_t waits = bench().waits.size();
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_TRUE(bench().queued_keys.empty());
  EXPECT_EQ(bench().flips, flips + 1) << "the paused frame is shown once the pause ends";
  // Four pause readings with a wait of 3 each, then the frame's own wait of 0, the delay used
  // here.
  EXPECT_EQ(std::vector<int>(bench().waits.begin() + waits, bench().waits.end()), std::vector<int>({3, 3, 3, 3, 0}));
}

TEST_F(LoopTest, SpaceHeldBeforePauseEndsItAtTheRelease) {
  start_playing({three_brick_level()});
  // Space is down in the same snapshot as P, so no new press is needed; the release in the third
  // snapshot ends the pause.
  bench().queued_keys = {{KEY_P, KEY_SPACE}, {KEY_SPACE}, {}};
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_TRUE(bench().queued_keys.empty());
}

TEST_F(LoopTest, APauseWhoseSpaceWasNeverHeldDoesNotEnd) {
  start_playing({three_brick_level()});
  bench().queued_keys = {{KEY_P}, {}, {}};
  bench().keys_held = {};
  // Once the queue is used up the keys stay released, so Space being up is not enough to leave the
  // pause. The harness throws HeadlessStuck in place of looping for ever.
  EXPECT_THROW(run_passes(1), HeadlessStuck);
}

TEST_F(LoopTest, EscapeHeldWhenAPauseEndsQuitsOnceItIsLetGo) {
  start_playing({three_brick_level()});
  // Space is released in the fourth snapshot while Escape is still down, which ends the pause.
  // This frame took its keys before the pause, so it is completed, and the next pass ends the game
  // with status 0 although no key is held any more.
  bench().queued_keys = {{KEY_P}, {KEY_SPACE}, {KEY_SPACE, KEY_ESCAPE}, {KEY_ESCAPE}};
  bench().keys_held = {};
  ASSERT_EQ(run_passes(1), STILL_RUNNING) << "Escape held in the pause is not seen by this frame's keys";
  EXPECT_EQ(run_passes(1), 0) << "released before the next snapshot: the loop control ends the game";
}

}  // namespace
