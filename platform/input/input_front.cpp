// The input front: steering, the pointer's clamp, and the recording or replay of every reading,
// in one place for every device layer. Only here are the keyboard, the mouse and the focus
// recorded; the clock and the files keep their hooks in their own services.
#include "platform/input/input_front.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/recording/recording.h"

InputFront& input_front() {
  static InputFront front;
  return front;
}

void input_reset() { input_front() = InputFront(); }

void input_take_keyboard(bool held[KEY_CODE_COUNT], const PadReading& pad, int tick) {
  InputFront& front = input_front();
  steering_snapshot(pad, tick, front.steering, held);
  recording_keyboard(held);
  std::copy(held, held + KEY_CODE_COUNT, front.snapshot);
}

void input_take_mouse(int motion_x, int motion_y, int button, const PadReading& pad) {
  InputFront& front = input_front();
  steering_reading(pad, front.snapshot, front.steering, motion_x, motion_y, button);
  move_pointer(front.pointer_x, front.pointer_y, motion_x, motion_y);
  front.button = button ? 1 : 0;
  recording_mouse(front.pointer_x, front.pointer_y, front.button);
}

int input_take_focus(int window_focus_lost) {
  const int unplugged = steering_pad_unplugged(input_front().steering);  // asked once, so that it is answered once
  return recording_focus_lost(window_focus_lost || unplugged ? 1 : 0);
}

void input_centre_pointer(int width, int height) {
  input_front().pointer_x = width / 2;
  input_front().pointer_y = height / 2;
}

void move_pointer(int& x, int& y, int motion_x, int motion_y) {
  const int width = platform_screen_width(), height = platform_screen_height();
  x = std::clamp(x + motion_x, 0, std::max(1, width) - 1);
  y = std::clamp(y + motion_y, 0, std::max(1, height) - 1);
}

// ---- what the game reads

int keyboard_key_held(int scan_code) {
  return scan_code > 0 && scan_code < KEY_CODE_COUNT && input_front().snapshot[scan_code] ? 1 : 0;
}

int mouse_x() { return input_front().pointer_x; }
int mouse_y() { return input_front().pointer_y; }
int mouse_button() { return input_front().button; }
