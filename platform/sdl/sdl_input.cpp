// Keyboard and mouse on SDL. Every pending event is taken into small records, so a key tap or a
// click that begins and ends between two readings is still seen once; the mouse is read in
// relative mode, which also hides the system pointer and keeps it inside the window. A finger on a
// touch screen steers as the mouse does, by its own motion over the picture, and a tap is a click.
// What the records hold at each reading goes to the input front as it is, with the pads
// (sdl_pad.cpp).
#include <algorithm>
#include <cmath>

#include "platform/input/input_front.h"
#include "platform/platform.h"
#include "platform/sdl/keyboard_table.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/software/software.h"

namespace {

struct InputRecord {
  bool key_down[KEY_CODE_COUNT] = {};    // by game scan code, as the events left it
  bool key_tapped[KEY_CODE_COUNT] = {};  // went down since the last snapshot
  int motion_x = 0, motion_y = 0;        // relative motion since the last mouse reading
  bool button_down = false;
  bool button_clicked = false;  // went down since the last mouse reading
  bool pointer_taken = false;
  // The finger that steers: the first one down, until it is lifted.
  SDL_FingerID steering_finger = 0;
  bool finger_steering = false;
  Uint32 finger_down_at = 0;                   // SDL's milliseconds
  float finger_travel = 0;                     // in window pixels, since it went down
  float finger_rest_x = 0, finger_rest_y = 0;  // motion smaller than a pixel, kept for the next
};

InputRecord input;

// The modifiers of a chord such as Alt+Enter, by SDL scan code.
constexpr SDL_Scancode MODIFIER_KEYS[] = {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LALT,
                                          SDL_SCANCODE_LGUI,  SDL_SCANCODE_RCTRL,  SDL_SCANCODE_RSHIFT,
                                          SDL_SCANCODE_RALT,  SDL_SCANCODE_RGUI};

void take_key(const SDL_KeyboardEvent& key, bool down) {
  const int code = game_scan_code(int(key.keysym.scancode));
  if (code <= 0 || code >= KEY_CODE_COUNT) return;
  if (down && !key.repeat) {
    input.key_tapped[code] = true;
    // A quick chord often has its modifier go down a frame before the key and both come up
    // together: the modifier held when the key went down counts with it in the next snapshot.
    for (SDL_Scancode modifier : MODIFIER_KEYS) {
      const int held = game_scan_code(int(modifier));
      if (held > 0 && held < KEY_CODE_COUNT && held != code && input.key_down[held]) input.key_tapped[held] = true;
    }
  }
  input.key_down[code] = down;
}

// A finger lifted soon after it went down, having hardly moved, is a tap: the click that serves
// the ball and fires. A finger that moved is a drag, which only steers.
constexpr Uint32 TAP_MS = 350;
constexpr float TAP_TRAVEL = 12;  // window pixels

// Where the finger lands is not a move: the paddle answers the finger's motion from there, over
// the picture as shown (the finger's motion is a share of the window's size), as far as it goes.
void take_finger(const SDL_Event& event) {
  const SDL_TouchFingerEvent& finger = event.tfinger;
  if (event.type == SDL_FINGERDOWN) {
    if (input.finger_steering) return;
    input.finger_steering = true;
    input.steering_finger = finger.fingerId;
    input.finger_down_at = finger.timestamp;
    input.finger_travel = 0;
    input.finger_rest_x = input.finger_rest_y = 0;
    return;
  }
  if (!input.finger_steering || finger.fingerId != input.steering_finger) return;
  int width = 0, height = 0;
  if (SDL_Window* window = sdl_devices().window) SDL_GetWindowSize(window, &width, &height);
  const float dx = finger.dx * float(width) + input.finger_rest_x;
  const float dy = finger.dy * float(height) + input.finger_rest_y;
  const int whole_x = int(std::trunc(dx)), whole_y = int(std::trunc(dy));
  input.finger_rest_x = dx - float(whole_x);
  input.finger_rest_y = dy - float(whole_y);
  input.motion_x += whole_x;
  input.motion_y += whole_y;
  input.finger_travel += std::hypot(finger.dx * float(width), finger.dy * float(height));
  if (event.type == SDL_FINGERUP) {
    input.finger_steering = false;
    if (finger.timestamp - input.finger_down_at <= TAP_MS && input.finger_travel <= TAP_TRAVEL)
      input.button_clicked = true;
  }
}

void take_window_event(int what) {
  SdlDevices& d = sdl_devices();
  switch (what) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      d.focus_seen = d.focused = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      d.focused = false;
      // Keys let go while another window had the focus never send their release here.
      std::fill(std::begin(input.key_down), std::end(input.key_down), false);
      input.button_down = false;
      // The desktop gets its pointer back until the game reads the mouse again.
      give_back_pointer();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
      d.window_changed = true;
      d.repaint_due = true;
      break;
    default:
      break;
  }
}

void take_event(const SDL_Event& event) {
  if (sdl_devices().viewer_event && sdl_devices().viewer_event(event)) return;
  take_desktop_event(event);
  switch (event.type) {
    case SDL_KEYDOWN:
      take_key(event.key, true);
      break;
    case SDL_KEYUP:
      take_key(event.key, false);
      break;
    case SDL_MOUSEMOTION:
      input.motion_x += event.motion.xrel;
      input.motion_y += event.motion.yrel;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) input.button_down = input.button_clicked = true;
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) input.button_down = false;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      take_finger(event);
      break;
    case SDL_WINDOWEVENT:
      take_window_event(event.window.event);
      break;
    default:
      take_pad_event(event);
      break;  // the close button among them: the game ignores it
  }
}

}  // namespace

// Each pump asks the window system for news: on X a handful of system calls even when there is
// none. The game reads its devices several times within a frame, a fraction of a millisecond
// apart, so the window's events are fetched at most once a millisecond: the same events, in the
// same order, a reading later at worst, for a fifth of the calls. An open pad is read every
// time, as before: a stick is state, not news (pads plugged in are still found at each pump).
constexpr double SECONDS_BETWEEN_PUMPS = 0.001;

void take_pending_events() {
  if (!sdl_devices().video_ready) return;
  static Uint64 last_pump = 0;
  const Uint64 now = SDL_GetPerformanceCounter();
  if (last_pump == 0 || double(now - last_pump) >= SECONDS_BETWEEN_PUMPS * double(SDL_GetPerformanceFrequency())) {
    SDL_PumpEvents();
    last_pump = now;
  } else if (pads_open()) {
    SDL_JoystickUpdate();
  }
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) take_event(event);
  settle_frame_place();
  SdlDevices& d = sdl_devices();
  if (d.repaint_due && !d.flipping) repaint_last_frame();
  d.repaint_due = false;
}

void give_back_pointer() {
  if (input.pointer_taken) SDL_SetRelativeMouseMode(SDL_FALSE);
  input.pointer_taken = false;
}

void keyboard_snapshot() {
  if (sdl_devices().video_ready) bring_up_pads();
  take_pending_events();
  bool held[KEY_CODE_COUNT];
  for (int code = 0; code < KEY_CODE_COUNT; ++code) {
    held[code] = input.key_down[code] || input.key_tapped[code];
    input.key_tapped[code] = false;
  }
  input_take_keyboard(held, pads_at_snapshot(), int(SDL_GetTicks()));
}

// The motion is taken as the mouse reports it, not scaled to the window: the paddle answers the
// hand the same way whatever size the window is shown at.
void mouse_read() {
  SdlDevices& d = sdl_devices();
  if (d.window && !input.pointer_taken && !d.pointer_for_viewer) {
    input.pointer_taken = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    input.motion_x = input.motion_y = 0;  // where the pointer was before is not a move
  }
  take_pending_events();
  const int button = input.button_down || input.button_clicked ? 1 : 0;
  input.button_clicked = false;
  const int motion_x = input.motion_x, motion_y = input.motion_y;
  input.motion_x = input.motion_y = 0;
  input_take_mouse(motion_x, motion_y, button, pads_at_mouse_reading());
}
