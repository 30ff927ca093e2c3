// Keyboard and mouse on SDL. Every pending event is taken into small records, so a key tap or a
// click that begins and ends between two readings is still seen once; the mouse is read in
// relative mode, which also hides the system pointer and keeps it inside the window. The steering
// keys and the gamepads add to the snapshot and the reading (sdl_pad.cpp).
#include <algorithm>

#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/sdl/keyboard_table.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/software/software.h"

namespace {

struct InputRecord {
  bool key_down[GAME_SCAN_CODE_COUNT] = {};    // by game scan code, as the events left it
  bool key_tapped[GAME_SCAN_CODE_COUNT] = {};  // went down since the last snapshot
  bool snapshot[GAME_SCAN_CODE_COUNT] = {};
  int motion_x = 0, motion_y = 0;  // relative motion since the last mouse reading
  bool button_down = false;
  bool button_clicked = false;  // went down since the last mouse reading
  int pointer_x = 0, pointer_y = 0;
  int button_at_reading = 0;
  bool pointer_taken = false;
};

InputRecord input;

// The modifiers of a chord such as Alt+Enter, by SDL scan code.
constexpr SDL_Scancode MODIFIER_KEYS[] = {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LALT,
                                          SDL_SCANCODE_LGUI,  SDL_SCANCODE_RCTRL,  SDL_SCANCODE_RSHIFT,
                                          SDL_SCANCODE_RALT,  SDL_SCANCODE_RGUI};

void take_key(const SDL_KeyboardEvent& key, bool down) {
  const int code = game_scan_code(int(key.keysym.scancode));
  if (code <= 0 || code >= GAME_SCAN_CODE_COUNT) return;
  if (down && !key.repeat) {
    input.key_tapped[code] = true;
    // A quick chord often has its modifier go down a frame before the key and both come up
    // together: the modifier held when the key went down counts with it in the next snapshot.
    for (SDL_Scancode modifier : MODIFIER_KEYS) {
      const int held = game_scan_code(int(modifier));
      if (held > 0 && held < GAME_SCAN_CODE_COUNT && held != code && input.key_down[held])
        input.key_tapped[held] = true;
    }
  }
  input.key_down[code] = down;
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
    case SDL_WINDOWEVENT:
      take_window_event(event.window.event);
      break;
    default:
      take_pad_event(event);
      break;  // the close button among them: the game ignores it
  }
}

}  // namespace

void centre_pointer(int width, int height) {
  input.pointer_x = width / 2;
  input.pointer_y = height / 2;
}

void take_pending_events() {
  if (!sdl_devices().video_ready) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) take_event(event);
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
  for (int code = 0; code < GAME_SCAN_CODE_COUNT; ++code) {
    input.snapshot[code] = input.key_down[code] || input.key_tapped[code];
    input.key_tapped[code] = false;
  }
  steer_snapshot(input.snapshot);
  static_assert(GAME_SCAN_CODE_COUNT == RECORDED_KEY_COUNT);
  recording_keyboard(input.snapshot);
}

int keyboard_key_held(int scan_code) {
  return scan_code > 0 && scan_code < GAME_SCAN_CODE_COUNT && input.snapshot[scan_code] ? 1 : 0;
}

// The motion is taken as the mouse reports it, not scaled to the window: the paddle answers the
// hand the same way whatever size the window is shown at.
void mouse_read() {
  SdlDevices& d = sdl_devices();
  if (d.window && !input.pointer_taken) {
    input.pointer_taken = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    input.motion_x = input.motion_y = 0;  // where the pointer was before is not a move
  }
  take_pending_events();
  int steered_button = 0;
  steer_reading(input.snapshot, input.motion_x, input.motion_y, steered_button);
  move_pointer(input.pointer_x, input.pointer_y, input.motion_x, input.motion_y);
  input.motion_x = input.motion_y = 0;
  input.button_at_reading = input.button_down || input.button_clicked || steered_button ? 1 : 0;
  input.button_clicked = false;
  recording_mouse(input.pointer_x, input.pointer_y, input.button_at_reading);
}

int mouse_x() { return input.pointer_x; }
int mouse_y() { return input.pointer_y; }
int mouse_button() { return input.button_at_reading; }
