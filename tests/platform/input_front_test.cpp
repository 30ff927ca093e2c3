// The input front on the headless twin: every device layer's raw readings become the game's
// keyboard snapshot and pointer here, held inside the screen, and a replay answers the recorded
// readings whatever the devices hand in.
#include "platform/input/input_front.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/recording/recording.h"

namespace {

// Checks the pointer arithmetic alone, then passes key arrays, pad readings and mouse positions
// through the two input_take calls and reads the result back through the platform's query
// functions. The fixture's tests start from a reset headless platform with a 40 by 30 screen, so
// the furthest pointer position is 39, 29. The last test makes the same calls twice, first
// recording to a temporary file, then replaying it.
constexpr int SCREEN_W = 40, SCREEN_H = 30;

class InputFrontTest : public testing::Test {
 protected:
  void SetUp() override {
    headless_reset();
    platform_open_screen(SCREEN_W, SCREEN_H);
  }
  // Runs even when an ASSERT leaves a test early, so a recording or replay doesn't carry over into
  // the next test.
  void TearDown() override { recording_reset(); }
};

TEST_F(InputFrontTest, ThePointerMovesByItsMotionAndStaysOnTheScreen) {
  int x = 10, y = 10;
  move_pointer(x, y, 5, -3);
  EXPECT_EQ(x, 15);
  EXPECT_EQ(y, 7);
  // From 15, 7 this would reach 1015, 1007; each axis is held separately, at 39 and 29.
  move_pointer(x, y, 1000, 1000);
  EXPECT_EQ(x, SCREEN_W - 1);
  EXPECT_EQ(y, SCREEN_H - 1);
  move_pointer(x, y, -1000, -1000);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

// Doesn't use the fixture, because its SetUp would open a screen.
TEST(PointerWithoutScreen, StaysAtTheOrigin) {
  headless_reset();
  int x = 0, y = 0;
  move_pointer(x, y, 30, 40);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(InputFrontTest, RawReadingsBecomeTheSnapshotAndTheClampedPointer) {
  bool held[KEY_CODE_COUNT] = {};
  held[KEY_SPACE] = true;
  PadReading pad;
  pad.west = true;  // the pad's west button is C
  input_take_keyboard(held, pad, 0);
  EXPECT_EQ(keyboard_key_held(KEY_SPACE), 1);
  EXPECT_EQ(keyboard_key_held(KEY_C), 1);
  EXPECT_EQ(keyboard_key_held(KEY_P), 0);
  input_take_mouse(25, 500, 1, PadReading());
  EXPECT_EQ(mouse_x(), 25);
  EXPECT_EQ(mouse_y(), SCREEN_H - 1);
  EXPECT_EQ(mouse_button(), 1);
}

TEST_F(InputFrontTest, AReplayAnswersTheRecordedReadingsWhateverTheDevicesHandIn) {
  const std::string path = testing::TempDir() + "input_front.pavrec";
  std::string error;
  ASSERT_TRUE(recording_begin(path.c_str(), error)) << error;
  bool held[KEY_CODE_COUNT] = {};
  held[KEY_P] = true;
  input_take_keyboard(held, PadReading(), 0);
  input_take_mouse(7, 3, 1, PadReading());
  recording_frame_shown();
  recording_finish();

  headless_reset();
  platform_open_screen(SCREEN_W, SCREEN_H);
  ASSERT_TRUE(replay_begin(path.c_str(), error)) << error;
  bool live[KEY_CODE_COUNT] = {};
  live[KEY_ESCAPE] = true;
  input_take_keyboard(live, PadReading(), 0);
  EXPECT_EQ(keyboard_key_held(KEY_P), 1);
  EXPECT_EQ(keyboard_key_held(KEY_ESCAPE), 0);
  // Every live value differs from the recorded 7, 3 and button 1, so the checks below can pass
  // only on recorded readings.
  input_take_mouse(-30, 20, 0, PadReading());
  EXPECT_EQ(mouse_x(), 7);
  EXPECT_EQ(mouse_y(), 3);
  EXPECT_EQ(mouse_button(), 1);
  std::remove(path.c_str());
}

}  // namespace
