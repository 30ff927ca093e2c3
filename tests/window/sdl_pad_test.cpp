// Gamepads and the steering keys on the real SDL devices in a virtual X display: SDL's virtual
// joystick stands for a pad the game-controller layer knows, plugged in and out during the run,
// and key events stand for the keyboard. The same table of cases as the mapping's own test, seen
// through the game's keyboard snapshot and mouse reading.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input_front.h"
#include "platform/input/steering.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_devices.h"
#include "tests/support/window/virtual_pad.h"

namespace {

// Drives the game's input path frame by frame and compares pointer motion, button and held keys
// with expected values. The fixture opens the window and attaches one pad for the whole suite; its
// handle and index are static, so the tests share them, and the unplugging test replaces both. A
// test sets pad axes and buttons or queues key events, then calls read_frame, which lets the
// platform code take them in and returns what changed. Because held state and pointer position
// outlast a frame, SetUp has to bring them back to rest before new input is applied.
constexpr int SCREEN_W = 800, SCREEN_H = 600;
// Pointer travel over eight frames of a held key or d-pad direction, one term per frame: the step
// grows from 3 to 14 and then stays there, 76 in all. A case that expects this sum must run
// exactly 8 frames.
constexpr int RAMP_8 = 3 + 5 + 7 + 9 + 11 + 13 + 14 + 14;

// Null means that either the attaching or the opening failed; a negative device_index tells the
// first from the second. The caller owns the opened handle.
SDL_Joystick* attach_pad(int& device_index) {
  device_index = attach_virtual_pad();
  if (device_index < 0) return nullptr;
  return SDL_JoystickOpen(device_index);
}

void release_everything(SDL_Joystick* pad) {
  for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) SDL_JoystickSetVirtualAxis(pad, axis, 0);
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) SDL_JoystickSetVirtualButton(pad, button, 0);
}

// SDL_PushEvent queues a copy and leaves SDL's own keyboard state array alone, so the key counts
// as held only through the code that handles the event. The scancode is filled in, while the
// keysym's sym stays 0.
void push_key(SDL_Scancode key, bool down) {
  SDL_Event event;
  SDL_zero(event);
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = key;
  SDL_PushEvent(&event);
}

struct FrameOut {
  int dx = 0, dy = 0, button = 0;
  std::vector<int> keys;
};

// One play frame's readings, as the main loop takes them.
FrameOut read_frame() {
  // The position is taken before events are handled, so dx and dy are this frame's motion, not
  // absolute coordinates.
  const int x = mouse_x(), y = mouse_y();
  platform_handle_event();
  keyboard_snapshot();
  mouse_read();
  FrameOut out;
  out.dx = mouse_x() - x;
  out.dy = mouse_y() - y;
  out.button = mouse_button();
  // Codes are gathered in ascending order, and the vectors are compared element by element, so
  // expected lists must be ascending too.
  for (int code = 1; code < 256; ++code)
    if (keyboard_key_held(code)) out.keys.push_back(code);
  return out;
}

class SdlPad : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(platform_init_keyboard(), 1) << "no display";
    platform_open_window(SCREEN_W, SCREEN_H, "Pavolta - manette");
    platform_open_screen(SCREEN_W, SCREEN_H);
    keyboard_snapshot();  // brings up the game-controller layer
    pad = attach_pad(pad_index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    for (int i = 0; i < 20; ++i) read_frame();  // the pad's arrival is taken as an event
  }
  void SetUp() override {
    ASSERT_NE(pad, nullptr);
    release_everything(pad);
    // These are the keys the table presses. A case using another key needs it added here, or the
    // key stays down into the next case.
    for (SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_SPACE}) push_key(key, false);
    // Lets the queued releases and the zeroed pad state be read before the pointer is centred and
    // a case starts counting.
    for (int i = 0; i < 3; ++i) read_frame();
    input_centre_pointer(SCREEN_W, SCREEN_H);
  }
  static SDL_Joystick* pad;
  static int pad_index;
};

SDL_Joystick* SdlPad::pad = nullptr;
int SdlPad::pad_index = -1;

struct PadCase {
  const char* name;
  int stick_x, stick_y;
  std::vector<int> buttons;        // SDL_GameControllerButton, held
  std::vector<SDL_Scancode> keys;  // held
  int frames;
  int dx, dy, button;              // over the frames; the button at the last
  std::vector<int> snapshot_keys;  // the game keys of the last snapshot
};

// Stick cases expect the full step from the first frame, 10 frames giving 10 * STICK_STEER_TOP,
// whereas keys and d-pad ramp up. A deflection of exactly STICK_DEAD_ZONE still counts as rest.
// Opposite keys cancel in motion yet both appear in the snapshot; a key and the d-pad pushing the
// same way give one ramp, not two; a key against the stick gives the difference of the two sums.
const PadCase PAD_CASES[] = {
    {"nothing", 0, 0, {}, {}, 30, 0, 0, 0, {}},
    {"stick resting off centre", STICK_DEAD_ZONE, -STICK_DEAD_ZONE, {}, {}, 100, 0, 0, 0, {}},
    {"stick at the right rim", 32767, 0, {}, {}, 10, 10 * STICK_STEER_TOP, 0, 0, {}},
    {"stick up and left at the rim", -32768, -32768, {}, {}, 10, -10 * STICK_STEER_TOP, -10 * STICK_STEER_TOP, 0, {}},
    {"d-pad right", 0, 0, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, {}, 8, RAMP_8, 0, 0, {}},
    {"d-pad down", 0, 0, {SDL_CONTROLLER_BUTTON_DPAD_DOWN}, {}, 8, 0, RAMP_8, 0, {}},
    {"key right of s", 0, 0, {}, {SDL_SCANCODE_D}, 8, RAMP_8, 0, 0, {KEY_STEER_RIGHT}},
    {"key left of s", 0, 0, {}, {SDL_SCANCODE_A}, 8, -RAMP_8, 0, 0, {KEY_STEER_LEFT}},
    {"both keys", 0, 0, {}, {SDL_SCANCODE_A, SDL_SCANCODE_D}, 8, 0, 0, 0, {KEY_STEER_LEFT, KEY_STEER_RIGHT}},
    {"key and d-pad together",
     0,
     0,
     {SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
     {SDL_SCANCODE_D},
     8,
     RAMP_8,
     0,
     0,
     {KEY_STEER_RIGHT}},
    {"key and stick against",
     -32768,
     0,
     {},
     {SDL_SCANCODE_D},
     8,
     RAMP_8 - 8 * STICK_STEER_TOP,
     0,
     0,
     {KEY_STEER_RIGHT}},
    {"south button", 0, 0, {SDL_CONTROLLER_BUTTON_A}, {}, 3, 0, 0, 1, {}},
    {"space in play", 0, 0, {}, {SDL_SCANCODE_SPACE}, 3, 0, 0, 1, {57}},
    {"start", 0, 0, {SDL_CONTROLLER_BUTTON_START}, {}, 3, 0, 0, 1, {57}},
    {"west button", 0, 0, {SDL_CONTROLLER_BUTTON_X}, {}, 3, 0, 0, 0, {46}},
    {"north button", 0, 0, {SDL_CONTROLLER_BUTTON_Y}, {}, 3, 0, 0, 0, {25}},
    {"left shoulder", 0, 0, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, {}, 3, 0, 0, 0, {201}},
    {"right shoulder", 0, 0, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}, {}, 3, 0, 0, 0, {209}},
    {"back pressed", 0, 0, {SDL_CONTROLLER_BUTTON_BACK}, {}, 3, 0, 0, 0, {}},
};

TEST_F(SdlPad, EachCaseOfTheTableThroughTheSnapshotAndTheReading) {
  for (const PadCase& c : PAD_CASES) {
    SCOPED_TRACE(c.name);
    // GoogleTest runs SetUp once per test, not per table row, so it is called again here to keep
    // one row's input out of the next.
    SetUp();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, Sint16(c.stick_x));
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, Sint16(c.stick_y));
    for (int button : c.buttons) SDL_JoystickSetVirtualButton(pad, button, 1);
    for (SDL_Scancode key : c.keys) push_key(key, true);
    FrameOut total, last;
    for (int i = 0; i < c.frames; ++i) {
      last = read_frame();
      total.dx += last.dx;
      total.dy += last.dy;
    }
    EXPECT_EQ(total.dx, c.dx);
    EXPECT_EQ(total.dy, c.dy);
    EXPECT_EQ(last.button, c.button);
    EXPECT_EQ(last.keys, c.snapshot_keys);
  }
}

TEST_F(SdlPad, BackHeldForASecondIsEscape) {
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 1);
  EXPECT_EQ(read_frame().keys, std::vector<int>{});
  SDL_Delay(BACK_HOLD_MS / 2);
  EXPECT_EQ(read_frame().keys, std::vector<int>{});
  // With the first half this passes BACK_HOLD_MS; the extra 50 ms also covers the millisecond that
  // integer halving can drop.
  SDL_Delay(BACK_HOLD_MS / 2 + 50);
  EXPECT_EQ(read_frame().keys, std::vector<int>{1});
}

TEST_F(SdlPad, APadUnpluggedMidGameIsToldOnceAndLetsGoAndOnePluggedInPlays) {
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  EXPECT_EQ(read_frame().button, 1);
  // Shows that no loss is pending beforehand, so the 1 read further down comes from the
  // unplugging.
  EXPECT_EQ(platform_focus_lost(), 0);
  SDL_JoystickClose(pad);
  ASSERT_EQ(SDL_JoystickDetachVirtual(pad_index), 0) << SDL_GetError();
  // The handle is closed by now; if a later step fails, SetUp's null check stops the next test
  // from using it.
  pad = nullptr;
  const FrameOut after = read_frame();
  EXPECT_EQ(after.button, 0) << "the unplugged pad's button is let go";
  EXPECT_EQ(after.dx, 0);
  EXPECT_EQ(platform_focus_lost(), 1) << "play pauses";
  EXPECT_EQ(platform_focus_lost(), 0) << "once";
  pad = attach_pad(pad_index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  // One frame takes in the arrival before the stick moves, so the five counted frames must all
  // give the full step.
  read_frame();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  int dx = 0;
  for (int i = 0; i < 5; ++i) dx += read_frame().dx;
  EXPECT_EQ(dx, 5 * STICK_STEER_TOP) << "a pad plugged in during the game steers at once";
  EXPECT_EQ(platform_focus_lost(), 0);
}

}  // namespace

// The hint is set ahead of RUN_ALL_TESTS because the suite's set-up, which starts the input layer,
// runs inside it.
int main(int argc, char** argv) {
  // The game's own window may not hold the keyboard focus in a display without a window manager:
  // the pad's events count all the same.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
