// Playing without a mouse: the steering keys and the gamepad turned into the mouse motion, the
// left button and the keys the game reads, first as the mapping alone, then in the game on the
// headless twin (start, steer, serve, fire, continue, quit, a pad unplugged mid-game).
#include "platform/input/steering.h"

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/harness.h"

namespace {

constexpr int KEY_Q_OR_A = KEY_STEER_LEFT;
constexpr int KEY_D = KEY_STEER_RIGHT;

// One frame of play as the devices see it: a snapshot, then a mouse reading.
struct Frame {
  // Key codes used as indexes into the held array, so each must lie from 0 up to KEY_CODE_COUNT -
  // 1.
  std::vector<int> keys;
  // Left at its default, this reads as no pad plugged in, which the unplugging test relies on.
  PadReading pad;
};

struct FrameOut {
  int dx = 0, dy = 0, button = 0;
  std::vector<int> keys;  // the snapshot after the pad's keys were added
};

// Runs one frame in the order the mapping needs: the snapshot first adds the pad's keys to the
// held array, then the reading turns that same array and the pad into motion and button. Whatever
// must last between frames, such as the ramp's speed, lives in the caller's Steering.
FrameOut play_frame(Steering& steering, const Frame& frame, int tick = 0) {
  // Cleared for each frame, so a key missing from frame.keys counts as let go.
  bool held[KEY_CODE_COUNT] = {};
  for (int code : frame.keys) held[code] = true;
  steering_snapshot(frame.pad, tick, steering, held);
  FrameOut out;
  // Walking the codes upwards gives the keys in ascending order, which a test comparing whole
  // vectors has to match.
  for (int code = 0; code < KEY_CODE_COUNT; ++code)
    if (held[code]) out.keys.push_back(code);
  steering_reading(frame.pad, held, steering, out.dx, out.dy, out.button);
  return out;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. The pad is
// marked as plugged in before the setter runs, which leaves the setter free to change that too.
PadReading pad_with(void (*set)(PadReading&)) {
  PadReading pad;
  pad.pads = 1;
  set(pad);
  return pad;
}

PadReading stick(int x, int y) {
  PadReading pad;
  pad.pads = 1;
  pad.stick_x = x;
  pad.stick_y = y;
  return pad;
}

// ---- the mapping alone

struct MotionCase {
  std::string name;
  Frame frame;
  int frames;          // how many readings in a row
  int dx, dy, button;  // summed over them; the button as the last reading left it
};

class MotionTable : public testing::TestWithParam<MotionCase> {};

TEST_P(MotionTable, HeldForSomeReadingsMovesThePointerThisFar) {
  const MotionCase& c = GetParam();
  // One Steering serves all the readings of a case. A new one for each would restart the key ramp,
  // and eight frames would give 8 * 3 = 24 instead of 76.
  Steering steering;
  int dx = 0, dy = 0, button = 0;
  for (int i = 0; i < c.frames; ++i) {
    const FrameOut out = play_frame(steering, c.frame);
    dx += out.dx;
    dy += out.dy;
    // Overwritten, not summed: a button held for three readings must still answer 1.
    button = out.button;
  }
  EXPECT_EQ(dx, c.dx);
  EXPECT_EQ(dy, c.dy);
  EXPECT_EQ(button, c.button);
}

// The speeds add up to 76; the seventh would be 15 but is held at 14. They are written out as
// numbers, so a change to the key steering constants must be carried over here by hand.
const int RAMP_8 = 3 + 5 + 7 + 9 + 11 + 13 + 14 + 14;  // first speed, +2 a frame, up to the top
// The stick has no ramp: at the rim it moves at top speed from the first reading, so 64 readings
// are a plain product.
const int RIM_64 = 64 * STICK_STEER_TOP;

// Right and down are positive. A key and the d-pad pushing the same way count as one push and
// share one ramp, while opposite pushes cancel out. The stick is a separate source whose motion is
// added on top, as the "stick and key" case shows.
INSTANTIATE_TEST_SUITE_P(
    Steering, MotionTable,
    testing::Values(
        MotionCase{"nothing held", {}, 50, 0, 0, 0},
        MotionCase{"right key one frame", {{KEY_D}, {}}, 1, KEY_STEER_FIRST, 0, 0},
        MotionCase{"left key eight frames", {{KEY_Q_OR_A}, {}}, 8, -RAMP_8, 0, 0},
        MotionCase{"both keys", {{KEY_Q_OR_A, KEY_D}, {}}, 8, 0, 0, 0},
        MotionCase{"d-pad right", {{}, pad_with([](PadReading& p) { p.right = true; })}, 8, RAMP_8, 0, 0},
        MotionCase{"d-pad up", {{}, pad_with([](PadReading& p) { p.up = true; })}, 8, 0, -RAMP_8, 0},
        MotionCase{"d-pad down and left",
                   {{}, pad_with([](PadReading& p) {
                      // Each axis has its own ramp, and a diagonal is not shortened: after two
                      // readings both have moved 3 + 5 = 8.
                      p.down = true;
                      p.left = true;
                    })},
                   2,
                   -8,
                   8,
                   0},
        MotionCase{
            "key and d-pad the same way", {{KEY_D}, pad_with([](PadReading& p) { p.right = true; })}, 8, RAMP_8, 0, 0},
        MotionCase{"key and d-pad against", {{KEY_D}, pad_with([](PadReading& p) { p.left = true; })}, 8, 0, 0, 0},
        MotionCase{"stick resting off centre", {{}, stick(STICK_DEAD_ZONE, -STICK_DEAD_ZONE)}, 1000, 0, 0, 0},
        MotionCase{"stick at the right rim", {{}, stick(32767, 0)}, 64, RIM_64, 0, 0},
        MotionCase{"stick at the top left rim", {{}, stick(-32768, -32768)}, 64, -RIM_64, -RIM_64, 0},
        MotionCase{"stick half way",
                   {{}, stick(STICK_DEAD_ZONE + (32767 - STICK_DEAD_ZONE) / 2, 0)},
                   64,
                   RIM_64 / 2 - 1,
                   0,
                   0},
        MotionCase{"stick and key", {{KEY_D}, stick(32767, 0)}, 8, RAMP_8 + 8 * STICK_STEER_TOP, 0, 0},
        MotionCase{"south button", {{}, pad_with([](PadReading& p) { p.south = true; })}, 3, 0, 0, 1},
        MotionCase{"space pressed in play", {{57}, {}}, 3, 0, 0, 1},
        MotionCase{"start pressed in play", {{}, pad_with([](PadReading& p) { p.start = true; })}, 3, 0, 0, 1}),
    NameOfCase());

// Speeds here are in 256ths of a pixel per reading, so a slight push can move the pointer by less
// than a pixel a frame.
TEST(StickSpeed, NothingInsideTheDeadZoneThenInProportionUpToTheTopAtTheRim) {
  EXPECT_EQ(stick_speed_256(0), 0);
  EXPECT_EQ(stick_speed_256(STICK_DEAD_ZONE), 0);
  EXPECT_EQ(stick_speed_256(-STICK_DEAD_ZONE), 0);
  EXPECT_GT(stick_speed_256(STICK_DEAD_ZONE + 300), 0);
  EXPECT_LT(stick_speed_256(STICK_DEAD_ZONE + 300), 256) << "just past the dead zone: well below a pixel a frame";
  EXPECT_EQ(stick_speed_256(32767), STICK_STEER_TOP * 256);
  // The negative side reaches one unit further than the positive one, yet must give the same top
  // speed and not slightly more.
  EXPECT_EQ(stick_speed_256(-32768), -STICK_STEER_TOP * 256);
  for (int axis = STICK_DEAD_ZONE; axis < 32767; axis += 997)
    EXPECT_LE(stick_speed_256(axis), stick_speed_256(axis + 997)) << "faster the further it is pushed, at " << axis;
}

TEST(SteeringKeys, TurningBackStartsSlowlyAgain) {
  Steering steering;
  // The ramp reaches its top at the seventh frame, so ten are enough for the next one to run at
  // full speed.
  for (int i = 0; i < 10; ++i) play_frame(steering, {{KEY_D}, {}});
  EXPECT_EQ(play_frame(steering, {{KEY_D}, {}}).dx, KEY_STEER_TOP);
  // No slowing down through zero: the first reading the other way already moves left, at the first
  // speed.
  EXPECT_EQ(play_frame(steering, {{KEY_Q_OR_A}, {}}).dx, -KEY_STEER_FIRST);
  EXPECT_EQ(play_frame(steering, {{}, {}}).dx, 0);
  // One frame without the key is enough to reset the ramp; otherwise this reading would be the
  // second step, -5.
  EXPECT_EQ(play_frame(steering, {{KEY_Q_OR_A}, {}}).dx, -KEY_STEER_FIRST);
}

TEST(SpaceAsButton, OnlyAPressThatBeganInPlayServesAndItLastsWhileHeld) {
  Steering steering;
  // The title screen: snapshots without readings, Space pressed to start.
  for (int i = 0; i < 5; ++i) {
    bool held[KEY_CODE_COUNT] = {};
    // Space goes down in the third snapshot and stays down. With no steering_reading between these
    // snapshots, the press does not count as begun in play.
    held[57] = i >= 2;
    steering_snapshot({}, 0, steering, held);
  }
  EXPECT_EQ(play_frame(steering, {{57}, {}}).button, 0) << "still held from the title screen";
  EXPECT_EQ(play_frame(steering, {{57}, {}}).button, 0);
  EXPECT_EQ(play_frame(steering, {{}, {}}).button, 0);
  EXPECT_EQ(play_frame(steering, {{57}, {}}).button, 1) << "pressed again in play";
  EXPECT_EQ(play_frame(steering, {{57}, {}}).button, 1) << "held: the button stays down";
  EXPECT_EQ(play_frame(steering, {{}, {}}).button, 0);
  // A pause: snapshots without readings until Space is let go.
  for (int held_space : {0, 1, 1, 0}) {
    bool held[KEY_CODE_COUNT] = {};
    // Space goes down and up again entirely between two readings, so the next reading must not
    // report a press left over from the pause.
    held[57] = held_space == 1;
    steering_snapshot({}, 0, steering, held);
  }
  EXPECT_EQ(play_frame(steering, {{}, {}}).button, 0) << "the Space that ended the pause does not fire";
}

struct PadKeyCase {
  std::string name;
  void (*set)(PadReading&);
  int key;
};

class PadKeys : public testing::TestWithParam<PadKeyCase> {};

TEST_P(PadKeys, AButtonStandsForItsKeyInTheSnapshot) {
  Steering steering;
  // Comparing the whole vector also proves that the button adds no second key to the snapshot.
  EXPECT_EQ(play_frame(steering, {{}, pad_with(GetParam().set)}).keys, std::vector<int>{GetParam().key});
}

INSTANTIATE_TEST_SUITE_P(
    Pad, PadKeys,
    testing::Values(PadKeyCase{"start is space", [](PadReading& p) { p.start = true; }, 57},
                    PadKeyCase{"west is c", [](PadReading& p) { p.west = true; }, 46},
                    PadKeyCase{"north is p", [](PadReading& p) { p.north = true; }, 25},
                    PadKeyCase{"left shoulder is page up", [](PadReading& p) { p.left_shoulder = true; }, 201},
                    PadKeyCase{"right shoulder is page down", [](PadReading& p) { p.right_shoulder = true; }, 209}),
    NameOfCase());

TEST(PadBack, OnlyHeldForASecondItIsEscape) {
  const Frame back = {{}, pad_with([](PadReading& p) { p.back = true; })};
  const Frame nothing = {{}, pad_with([](PadReading&) {})};
  // Escape is key code 1, and it must be the only key held.
  const auto escape = [](const FrameOut& out) { return out.keys == std::vector<int>{1}; };
  Steering steering;
  EXPECT_FALSE(escape(play_frame(steering, back, 5000)));
  // The hold counts from the first snapshot that shows Back, here at 5000. One millisecond short
  // is not enough; exactly BACK_HOLD_MS is.
  EXPECT_FALSE(escape(play_frame(steering, back, 5000 + BACK_HOLD_MS - 1)));
  EXPECT_TRUE(escape(play_frame(steering, back, 5000 + BACK_HOLD_MS)));
  EXPECT_TRUE(escape(play_frame(steering, back, 5000 + BACK_HOLD_MS + 40)));
  EXPECT_FALSE(escape(play_frame(steering, nothing, 5000 + BACK_HOLD_MS + 60)));
  EXPECT_FALSE(escape(play_frame(steering, back, 5000 + BACK_HOLD_MS + 80))) << "a new press counts afresh";
  // The second press began at 5000 + BACK_HOLD_MS + 80, so this is one millisecond short of its
  // own full hold.
  EXPECT_FALSE(escape(play_frame(steering, back, 5000 + 2 * BACK_HOLD_MS + 79)));
  EXPECT_TRUE(escape(play_frame(steering, back, 5000 + 2 * BACK_HOLD_MS + 80)));
  // Across the clock's wrap.
  Steering wrapping;
  EXPECT_FALSE(escape(play_frame(wrapping, back, 0x7fffff00)));
  // The start lies 256 ms before the signed clock turns negative. The sum is made in unsigned
  // arithmetic because signed overflow is undefined, and the held time must come from the
  // difference of the ticks, not from comparing them directly.
  EXPECT_TRUE(escape(play_frame(wrapping, back, int(0x7fffff00u + unsigned(BACK_HOLD_MS)))));
}

TEST(PadUnplugged, IsToldOnceForEachPadThatGoes) {
  Steering steering;
  PadReading two;
  two.pads = 2;
  PadReading one;
  one.pads = 1;
  play_frame(steering, {{}, two});
  EXPECT_EQ(steering_pad_unplugged(steering), 0);
  play_frame(steering, {{}, one});
  // Asking also clears the answer, so the second call gives 0 although the pad is still gone.
  EXPECT_EQ(steering_pad_unplugged(steering), 1);
  EXPECT_EQ(steering_pad_unplugged(steering), 0);
  play_frame(steering, {{}, {}});
  // A second frame without a pad neither loses the pending notice nor adds another.
  play_frame(steering, {{}, {}});
  EXPECT_EQ(steering_pad_unplugged(steering), 1);
  play_frame(steering, {{}, one});
  EXPECT_EQ(steering_pad_unplugged(steering), 0) << "plugging in is no reason to stop";
}

// ---- in the game, on the headless twin

using SteeringGameTest = GameTest;

LevelSpec one_brick_level() {
  LevelSpec level;
  level.bricks = {{1, 64, 32}};
  return level;
}

TEST_F(SteeringGameTest, TheKeysBesideSSteerThePaddleAndSpaceFromTheTitleDoesNotServe) {
  write_file("nivo1.zor", level_bytes(one_brick_level()));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  bench().keys_held = {KEY_SPACE};  // starts play, and stays held into it
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  bench().pending_dx = 300;  // the pointer, away from the wall
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  // Read after the pass that took in the 300, so the ramp is measured from where the pointer
  // really stands.
  const int start_x = mouse_x();
  // Space stays held while steering, which checks over eight more passes that the press from the
  // title never serves.
  bench().keys_held = {KEY_SPACE, KEY_D};
  ASSERT_EQ(run_passes(8), STILL_RUNNING);
  EXPECT_EQ(game.paddle_x, start_x + RAMP_8);
  EXPECT_EQ(game.ball_held, 1) << "the Space that started play does not serve";
  // Leaving Space out here also lets it go, so that the press further down counts as a new one.
  // The turn back restarts the ramp: 3 + 5 + 7 = 15, leaving the paddle 76 - 15 = 61 from its
  // start.
  bench().keys_held = {KEY_Q_OR_A};
  ASSERT_EQ(run_passes(3), STILL_RUNNING);
  EXPECT_EQ(game.paddle_x, start_x + RAMP_8 - (3 + 5 + 7));
  EXPECT_EQ(game.ball_x, game.paddle_x) << "the resting ball goes with the paddle";
  bench().keys_held = {KEY_SPACE};
  ASSERT_EQ(run_passes(3), STILL_RUNNING);
  EXPECT_EQ(game.launch_latch, 1);
  EXPECT_EQ(game.ball_held, 0) << "a Space pressed in play serves";
}

TEST_F(SteeringGameTest, APadAloneStartsServesSteersAndQuitsWithBackHeld) {
  write_file("nivo1.zor", level_bytes(one_brick_level()));
  write_file("vitesse.txt", std::string(1, char(20)));  // 20 ms a frame: the fake clock moves
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  bench().pad.pads = 1;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  bench().pad.start = true;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.loop_entry, LOOP_HEAD) << "Start is Space on the title screen";
  ASSERT_EQ(run_passes(2), STILL_RUNNING);
  EXPECT_EQ(game.ball_held, 1) << "nor does a Start held from the title serve";
  bench().pad.start = false;
  const int start_x = mouse_x();
  bench().pad.stick_x = 32767;
  ASSERT_EQ(run_passes(10), STILL_RUNNING);
  EXPECT_EQ(game.paddle_x, start_x + 10 * STICK_STEER_TOP);
  bench().pad.stick_x = 0;
  bench().pad.south = true;
  ASSERT_EQ(run_passes(2), STILL_RUNNING);
  EXPECT_EQ(game.ball_held, 0) << "the south button serves";
  bench().pad.south = false;

  bench().pad.left_shoulder = true;  // slower: Page Up
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  // One pass with the button held adds one to the delay, from 20 to 21; the two passes with the
  // other shoulder then take it down to 19.
  EXPECT_EQ(game.frame_delay, 21);
  bench().pad.left_shoulder = false;
  bench().pad.right_shoulder = true;
  ASSERT_EQ(run_passes(2), STILL_RUNNING);
  EXPECT_EQ(game.frame_delay, 19);
  bench().pad.right_shoulder = false;

  // A press of Back ends nothing; held for a second it is Escape, and play ends.
  bench().pad.back = true;
  ASSERT_EQ(run_passes(2), STILL_RUNNING);
  bench().pad.back = false;
  // The pass with Back released makes the next press count from its own start instead of adding to
  // the short one.
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  bench().pad.back = true;
  const int pressed_at = bench().tick;
  int status = STILL_RUNNING;
  int passes = 0;
  // The limit of 200 passes keeps the test from hanging if Back never ends play; at 19 ms a frame
  // it allows about 3.8 seconds.
  while (status == STILL_RUNNING && passes < 200) {
    status = run_passes(1);
    ++passes;
  }
  EXPECT_EQ(status, 0);
  EXPECT_GE(bench().tick - pressed_at, BACK_HOLD_MS);
  // The 40 ms of slack cover about two frames of 19 ms, since the hold is checked only once a
  // frame.
  EXPECT_LE(bench().tick - pressed_at, BACK_HOLD_MS + 40);
}

TEST_F(SteeringGameTest, ThePadsWestButtonContinuesFromTheRecordOnTheTitle) {
  // The record names level 3, so its file must exist along with the earlier ones.
  for (int i = 1; i <= 3; ++i) write_file("nivo" + std::to_string(i) + ".zor", level_bytes(one_brick_level()));
  write_file("reprise.txt", "3\n");
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  bench().pad.pads = 1;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  bench().pad.west = true;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.level_number, 3);
  EXPECT_EQ(game.loop_entry, LOOP_HEAD);
}

// Level 1 in play from the pad alone: plugged in, Start on the title, the ball served with the
// south button, still held.
void serve_with_a_pad() {
  // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop there too.
  write_file("nivo1.zor", level_bytes(one_brick_level()));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  bench().pad.pads = 1;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  bench().pad.start = true;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  bench().pad.start = false;
  bench().pad.south = true;
  ASSERT_EQ(run_passes(5), STILL_RUNNING);
  ASSERT_EQ(game.ball_held, 0);
}

TEST_F(SteeringGameTest, ThePadsNorthButtonPausesPlayAsPDoesUntilSpaceIsLetGo) {
  ASSERT_NO_FATAL_FAILURE(serve_with_a_pad());
  bench().pad.south = false;
  bench().pad.north = true;
  const int flips = bench().flips;
  // Seven snapshots: one for the frame, then six for the pause, which sees three without keys, two
  // with Space and a last one with Space let go.
  bench().queued_keys = {{}, {}, {}, {}, {KEY_SPACE}, {KEY_SPACE}, {}};  // the frame's snapshot, then the pause's
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_TRUE(bench().queued_keys.empty()) << "the pause took snapshots until Space was let go";
  // The whole pause happens within a single pass, and that pass still flips only once.
  EXPECT_EQ(bench().flips, flips + 1);
}

TEST_F(SteeringGameTest, UnpluggingThePadMidGamePausesUntilSpaceIsLetGo) {
  ASSERT_NO_FATAL_FAILURE(serve_with_a_pad());
  // The default reading has no pads and no buttons, so the held south button vanishes in the same
  // snapshot as the pad.
  bench().pad = PadReading();  // pulled out, south button and all
  const int flips = bench().flips;
  bench().queued_keys = {{}, {}, {}, {}, {KEY_SPACE}, {KEY_SPACE}, {}};  // the frame's snapshot, then the pause's
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_TRUE(bench().queued_keys.empty()) << "the pause took snapshots until Space was let go";
  EXPECT_EQ(bench().flips, flips + 1);
  ASSERT_EQ(run_passes(3), STILL_RUNNING);
  // One flip for the paused pass and one for each of the three after it; a repeated pause would
  // hold these passes up.
  EXPECT_EQ(bench().flips, flips + 4) << "once: play goes on without a pad";
  // The Space that ended the pause must not fire a missile once play goes on.
  EXPECT_EQ(game.missile_in_flight, 0);
}

}  // namespace
