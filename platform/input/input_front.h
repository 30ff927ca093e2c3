// The one way a player's hands reach the game. Each device layer (SDL on the desktop and in the
// page, the headless twin) only hands in its raw readings: the keys down, the mouse's own motion
// and its button, the pads, the focus. The front adds what the steering keys and pads stand for,
// holds the pointer inside the screen, and records every reading, or in a replay puts the recorded
// one in its place; the game then reads the results through platform.h's keyboard and mouse.
#pragma once

#include "platform/input/steering.h"
#include "platform/keys.h"

// What the front keeps from one reading to the next.
struct InputFront {
  bool snapshot[KEY_CODE_COUNT] = {};  // this frame's keyboard snapshot, as the game tests it
  int pointer_x = 0, pointer_y = 0;    // the game's pointer, always inside the screen
  int button = 0;                      // the left button at the last mouse reading: 1 down
  Steering steering;                   // the steering keys' and the pads' state between readings
};

InputFront& input_front();
// Back to the program-start state: no key, the pointer at (0, 0), no steering.
void input_reset();

// A keyboard snapshot from a device layer: `held` has every key that is down or went down since
// the last one. The pads' keys are added, and the snapshot is recorded or replaced by the recorded
// one; `tick` is the clock that times Back held.
void input_take_keyboard(bool held[KEY_CODE_COUNT], const PadReading& pad, int tick);
// A mouse reading from a device layer, after the frame's snapshot: the motion since the last
// reading as the mouse reports it (not scaled to the window) and its left button (1 down or
// clicked since). The steering keys, d-pad and stick add their motion, the pointer is held inside
// the screen, and the reading is recorded or replaced by the recorded one.
void input_take_mouse(int motion_x, int motion_y, int button, const PadReading& pad);
// Whether the window has lost the keyboard focus, as the device layer sees it: the game is told
// so, or that a pad was unplugged since it last asked; recorded, or the recorded answer in a replay.
int input_take_focus(int window_focus_lost);
// Puts the pointer at the middle of a screen of this size, where the paddle waits at the start.
void input_centre_pointer(int width, int height);
// Moves a pointer by a motion, held inside the screen.
void move_pointer(int& x, int& y, int motion_x, int motion_y);
