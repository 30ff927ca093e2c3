// The level editor's reading of the mouse and keys on SDL: the system pointer stays shown and
// free, and its place over the window is turned into back-buffer pixels; both buttons, the wheel,
// each key press in order with the letter the keyboard layout gives it, and the close button.
#include <algorithm>
#include <deque>
#include <vector>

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

// A step as the events give it, in window pixels, before the reading turns it into the picture's.
struct WindowStep {
  bool inside;
  int window_x, window_y;
  bool left, right;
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
  std::vector<WindowStep> steps;  // since the last reading
  std::vector<DesktopPointerStep> steps_at_reading;
};

DesktopRecord desktop;

constexpr std::size_t PRESSES_KEPT = 256;  // a stuck program does not gather key presses without end
constexpr std::size_t STEPS_KEPT = 4096;   // nor pointer places: past that, a move replaces the move before it

void take_step() {
  const WindowStep step{desktop.inside, desktop.window_x, desktop.window_y, desktop.left_down, desktop.right_down};
  if (desktop.steps.size() >= STEPS_KEPT) {
    const WindowStep& last = desktop.steps.back();
    if (last.left == step.left && last.right == step.right) {
      desktop.steps.back() = step;
      return;
    }
  }
  desktop.steps.push_back(step);
}

DesktopPointerStep in_picture(const WindowStep& step, const SDL_Rect& picture, const Surface& screen) {
  DesktopPointerStep out{-1, -1, step.left ? 1 : 0, step.right ? 1 : 0};
  if (step.inside && picture.w > 0 && picture.h > 0 && step.window_x >= picture.x && step.window_y >= picture.y &&
      step.window_x < picture.x + picture.w && step.window_y < picture.y + picture.h) {
    out.x = int((long long)(step.window_x - picture.x) * screen.width / picture.w);
    out.y = int((long long)(step.window_y - picture.y) * screen.height / picture.h);
  }
  return out;
}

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
      take_step();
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
      take_step();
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
      take_step();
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
  // The screen's size only: its pixels are not composed for this.
  Surface screen;
  screen.width = platform_screen_width();
  screen.height = platform_screen_height();
  take_step();  // the reading's own place ends the path
  desktop.steps_at_reading.clear();
  for (const WindowStep& step : desktop.steps) desktop.steps_at_reading.push_back(in_picture(step, picture, screen));
  desktop.steps.clear();
  desktop.pointer_x = desktop.steps_at_reading.back().x;
  desktop.pointer_y = desktop.steps_at_reading.back().y;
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
const std::vector<DesktopPointerStep>& desktop_pointer_steps() { return desktop.steps_at_reading; }

void desktop_copy_text(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

std::string desktop_pasted_text() {
  char* text = SDL_GetClipboardText();
  const std::string pasted = text ? text : "";
  SDL_free(text);
  return pasted;
}
