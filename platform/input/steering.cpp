// The steering keys and the gamepad as the mouse and keys the game reads: a key or the d-pad
// moves the pointer by a speed that grows while it is held, the stick by a speed that follows how
// far it is pushed, the south button and a Space pressed in play are the left button.
#include "platform/input/steering.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int STICK_RIM = 32767;
constexpr int SUBPIXEL = 256;

int sign(int value) { return (value > 0) - (value < 0); }

// The keys' and the d-pad's speed along one axis this reading, in whole pixels, with the run of
// readings held the same way counted in `frames` (its sign is the way).
int key_speed(int way, int& frames) {
  if (way == 0) {
    frames = 0;
    return 0;
  }
  if (sign(frames) != way) frames = 0;
  if (std::abs(frames) < KEY_STEER_TOP) frames += way;  // the run needs counting only up to the top speed
  const int speed = KEY_STEER_FIRST + KEY_STEER_GAIN * (std::abs(frames) - 1);
  return way * (speed < KEY_STEER_TOP ? speed : KEY_STEER_TOP);
}

// Whole pixels out of a motion in 1/256 pixel, the rest kept for the next reading.
int whole_pixels(int subpixels, int& carry) {
  const int total = carry + subpixels;
  const int pixels = total / SUBPIXEL;  // toward zero, so a remainder keeps its sign
  carry = total - pixels * SUBPIXEL;
  return pixels;
}

}  // namespace

int stick_speed_256(int axis) {
  if (axis < -STICK_RIM) axis = -STICK_RIM;
  const int distance = std::abs(axis);
  if (distance <= STICK_DEAD_ZONE) return 0;
  const long long beyond = distance - STICK_DEAD_ZONE;
  const long long speed = beyond * STICK_STEER_TOP * SUBPIXEL / (STICK_RIM - STICK_DEAD_ZONE);
  return sign(axis) * int(speed);
}

void steering_snapshot(const PadReading& pad, int tick, Steering& steering, bool held[KEY_CODE_COUNT]) {
  if (pad.start) held[KEY_SPACE] = true;
  if (pad.west) held[KEY_C] = true;
  if (pad.north) held[KEY_P] = true;  // a pause, ended by Start as by Space
  if (pad.left_shoulder) held[KEY_PAGE_UP] = true;
  if (pad.right_shoulder) held[KEY_PAGE_DOWN] = true;
  // A single press of Back, easily made by mistake, ends nothing: only a held one is Escape.
  if (!pad.back) {
    steering.back_down = false;
  } else if (!steering.back_down) {
    steering.back_down = true;
    steering.back_down_since = tick;
  } else if (uint32_t(tick) - uint32_t(steering.back_down_since) >= uint32_t(BACK_HOLD_MS)) {
    held[KEY_ESCAPE] = true;
  }
  if (pad.pads < steering.pads_before) steering.pad_unplugged = true;
  steering.pads_before = pad.pads;
  steering.space_in_snapshot_before = steering.space_in_last_snapshot;
  steering.space_in_last_snapshot = held[KEY_SPACE];
  steering.snapshots_since_reading += 1;
}

void steering_reading(const PadReading& pad, const bool held[KEY_CODE_COUNT], Steering& steering, int& motion_x,
                      int& motion_y, int& button) {
  const int way_x = sign(int(held[KEY_STEER_RIGHT]) - int(held[KEY_STEER_LEFT]) + int(pad.right) - int(pad.left));
  const int way_y = sign(int(pad.down) - int(pad.up));
  const int key_x = key_speed(way_x, steering.key_frames_x);
  const int key_y = key_speed(way_y, steering.key_frames_y);
  motion_x += key_x + whole_pixels(stick_speed_256(pad.stick_x), steering.carry_x);
  motion_y += key_y + whole_pixels(stick_speed_256(pad.stick_y), steering.carry_y);
  // Space starts play on the title screen and ends a pause; still held after either, it must not
  // also serve the ball. Only a press that began in play (one snapshot a reading, the one before
  // it without Space) stands for the button.
  if (!held[KEY_SPACE])
    steering.space_fires = false;
  else if (!steering.space_in_snapshot_before && steering.snapshots_since_reading == 1)
    steering.space_fires = true;
  steering.snapshots_since_reading = 0;
  if (pad.south || steering.space_fires) button = 1;
}

int steering_pad_unplugged(Steering& steering) {
  const int unplugged = steering.pad_unplugged ? 1 : 0;
  steering.pad_unplugged = false;
  return unplugged;
}
