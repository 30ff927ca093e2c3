// Playing without a mouse: what the steering keys and a gamepad do, turned into what the game
// already reads (the mouse's motion, its left button and a few keys), so the rules of play and
// recorded games stay as they are. Shared by the SDL devices and the headless twin.
#pragma once

#include "platform/keys.h"

// Steering speeds, in screen pixels per mouse reading (one per play frame), chosen against mouse
// play (see bench/steering): a key or the d-pad starts slowly for fine placement and speeds up
// while held; the stick goes from 0 at its dead zone to the top speed at its rim.
constexpr int KEY_STEER_FIRST = 3;     // the first frame a key is held
constexpr int KEY_STEER_GAIN = 2;      // added each frame it stays held
constexpr int KEY_STEER_TOP = 14;      // the most it reaches
constexpr int STICK_STEER_TOP = 16;    // the stick at its rim
constexpr int STICK_DEAD_ZONE = 4000;  // of 32767: a resting stick reads a little off centre
constexpr int BACK_HOLD_MS = 1000;     // Back held this long is Escape

// One reading of the gamepads (all of them at once, when several are plugged in).
struct PadReading {
  int pads = 0;                                                // how many are plugged in
  int stick_x = 0, stick_y = 0;                                // left stick, -32768 .. 32767, right and down positive
  bool left = false, right = false, up = false, down = false;  // d-pad
  bool south = false, west = false, north = false, start = false, back = false;
  bool left_shoulder = false, right_shoulder = false;
};

// What is kept from one reading to the next.
struct Steering {
  int carry_x = 0, carry_y = 0;            // motion below a pixel, in 1/256 pixel
  int key_frames_x = 0, key_frames_y = 0;  // readings a key or the d-pad has steered one way in a row (sign: the way)
  bool space_in_last_snapshot = false;
  bool space_in_snapshot_before = false;
  int snapshots_since_reading = 0;  // play takes one a frame; the title screen and a pause many
  bool space_fires = false;         // the Space now held went down during play, so it stands for the left button
  int back_down_since = 0;          // tick at which Back went down
  bool back_down = false;
  int pads_before = 0;
  bool pad_unplugged = false;  // a pad went away and the game has not been told yet
};

// At a keyboard snapshot: adds the pad's keys to it (Start Space, west button C, north button P,
// left shoulder Page Up, right shoulder Page Down, Back held BACK_HOLD_MS Escape) and notes Space
// and unplugs.
void steering_snapshot(const PadReading& pad, int tick, Steering& steering, bool held[KEY_CODE_COUNT]);
// At a mouse reading, after the snapshot: adds the motion of the steering keys, the d-pad and the
// stick, and sets the button for the south button or a Space that went down during play (one
// still held from the title screen or a pause does not count until it has been let go).
void steering_reading(const PadReading& pad, const bool held[KEY_CODE_COUNT], Steering& steering, int& motion_x,
                      int& motion_y, int& button);
// 1 once after a pad was unplugged, then 0 until the next unplug.
int steering_pad_unplugged(Steering& steering);
// The stick's speed along one axis, in 1/256 pixel per reading, signed: 0 inside the dead zone.
int stick_speed_256(int axis);
