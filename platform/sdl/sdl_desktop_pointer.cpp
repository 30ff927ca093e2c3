// The level editor's reading of the mouse and keys on SDL: the system pointer stays shown and
// free, and its place over the window is turned into back-buffer pixels; both buttons, the wheel,
// each key press in order with the letter the keyboard layout gives it, and the close button.
#include <algorithm>
#include <deque>

#include "platform/platform.h"
#include "platform/sdl/keyboard_table.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/software/software.h"

namespace {

struct KeyPress {
  int scan_code;
  int character;
  int modifiers;
};

struct DesktopRecord {
  bool inside = false;  // the pointer is over the window
  int window_x = 0, window_y = 0;
  bool left_down = false, left_clicked = false;
  bool right_down = false, right_clicked = false;
  int wheel_steps = 0;
  int pointer_x = -1, pointer_y = -1;  // at the last reading, in back-buffer pixels
  int left_at_reading = 0, right_at_reading = 0, wheel_at_reading = 0;
  bool close_asked = false;
  std::deque<KeyPress> presses;
};

DesktopRecord desktop;

constexpr std::size_t PRESSES_KEPT = 256;  // a stuck program does not gather key presses without end

int character_of(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return int(key);
  if (key >= SDLK_0 && key <= SDLK_9) return int(key);
  return 0;
}

void take_press(const SDL_KeyboardEvent& key) {
  const int code = game_scan_code(int(key.keysym.scancode));
  if (code <= 0 || desktop.presses.size() >= PRESSES_KEPT) return;
  int modifiers = 0;
  if (key.keysym.mod & KMOD_CTRL) modifiers += 1;
  if (key.keysym.mod & KMOD_SHIFT) modifiers += 2;
  desktop.presses.push_back({code, character_of(key.keysym.sym), modifiers});
}

}  // namespace

void take_desktop_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      take_press(event.key);
      break;
    case SDL_MOUSEMOTION:
      desktop.window_x = event.motion.x;
      desktop.window_y = event.motion.y;
      desktop.inside = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      desktop.window_x = event.button.x;
      desktop.window_y = event.button.y;
      if (event.button.button == SDL_BUTTON_LEFT) {
        desktop.left_down = down;
        if (down) desktop.left_clicked = true;
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        desktop.right_down = down;
        if (down) desktop.right_clicked = true;
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      desktop.wheel_steps += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      break;
    case SDL_QUIT:
      desktop.close_asked = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) desktop.inside = false;
      if (event.window.event == SDL_WINDOWEVENT_ENTER) desktop.inside = true;
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) desktop.close_asked = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) desktop.left_down = desktop.right_down = false;
      break;
    default:
      break;
  }
}

void mouse_read_desktop() {
  // A click that gives the window the focus counts too: the level maker clicked where he meant to.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  give_back_pointer();
  take_pending_events();
  const SDL_Rect picture = picture_in_window();
  const int screen_width = platform_screen_width(), screen_height = platform_screen_height();
  desktop.pointer_x = desktop.pointer_y = -1;
  if (desktop.inside && picture.w > 0 && picture.h > 0 && desktop.window_x >= picture.x &&
      desktop.window_y >= picture.y && desktop.window_x < picture.x + picture.w &&
      desktop.window_y < picture.y + picture.h) {
    desktop.pointer_x = int((long long)(desktop.window_x - picture.x) * screen_width / picture.w);
    desktop.pointer_y = int((long long)(desktop.window_y - picture.y) * screen_height / picture.h);
  }
  desktop.left_at_reading = desktop.left_down || desktop.left_clicked ? 1 : 0;
  desktop.right_at_reading = desktop.right_down || desktop.right_clicked ? 1 : 0;
  desktop.left_clicked = desktop.right_clicked = false;
  desktop.wheel_at_reading = desktop.wheel_steps;
  desktop.wheel_steps = 0;
}

int keyboard_next_press(int* character, int* modifiers) {
  if (desktop.presses.empty()) return 0;
  const KeyPress press = desktop.presses.front();
  desktop.presses.pop_front();
  if (character) *character = press.character;
  if (modifiers) *modifiers = press.modifiers;
  return press.scan_code;
}

int platform_close_asked() {
  const bool asked = desktop.close_asked;
  desktop.close_asked = false;
  return asked ? 1 : 0;
}

int desktop_pointer_x() { return desktop.pointer_x; }
int desktop_pointer_y() { return desktop.pointer_y; }
int desktop_left_button() { return desktop.left_at_reading; }
int desktop_right_button() { return desktop.right_at_reading; }
int desktop_wheel() { return desktop.wheel_at_reading; }

void desktop_copy_text(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

std::string desktop_pasted_text() {
  char* text = SDL_GetClipboardText();
  const std::string pasted = text ? text : "";
  SDL_free(text);
  return pasted;
}
