// The window and its screen, and the keys that act on them during play: Escape, the four window
// sizes, F11 or Alt+Enter for fullscreen, the arrow keys that move the window, and P to pause (as
// does the window losing the keyboard focus).
#include "shell/display.h"

#include "platform/platform.h"
#include "shell/main_loop.h"
#include "shell/state/game_state.h"

namespace {

const char* const WINDOW_TITLE = "Pavolta - un casse-briques de l'équipe Pavolta";

struct WindowSize {
  int main_key, pad_key, width, height;
};

// Tested in this order, so the last held row wins.
const WindowSize WINDOW_SIZES[] = {
    {KEY_0, KEY_PAD_0, 320, 200},
    {KEY_1, KEY_PAD_1, 640, 480},
    {KEY_2, KEY_PAD_2, 800, 600},
    {KEY_3, KEY_PAD_3, 1024, 768},
};

struct WindowStep {
  int key, dx, dy;
};

const WindowStep WINDOW_STEPS[] = {
    {KEY_UP, 0, -4},
    {KEY_DOWN, 0, 4},
    {KEY_RIGHT, 4, 0},
    {KEY_LEFT, -4, 0},
};

// F11 or Alt+Enter; either Alt key, either Enter key.
int fullscreen_key_held() {
  const int alt = keyboard_key_held(KEY_ALT) || keyboard_key_held(KEY_ALT_GR);
  const int enter = keyboard_key_held(KEY_ENTER) || keyboard_key_held(KEY_PAD_ENTER);
  return keyboard_key_held(KEY_F11) || (alt && enter) ? 1 : 0;
}

}  // namespace

void open_display(int width, int height) {
  platform_open_window(width, height, WINDOW_TITLE);
  platform_open_screen(width, height);
}

void handle_display_keys() {
  if (keyboard_key_held(KEY_ESCAPE)) end_program();
  for (const WindowSize& size : WINDOW_SIZES) {
    if (!keyboard_key_held(size.main_key) && !keyboard_key_held(size.pad_key)) continue;
    if (platform_fullscreen()) platform_set_fullscreen(0);  // a size is a window's, so the window comes back
    platform_set_client_size(size.width, size.height);
  }
  // A switch, unlike the other keys: it acts on the press, not on every frame it is held.
  const int fullscreen_key = fullscreen_key_held();
  if (fullscreen_key && !game.fullscreen_key_was_held) platform_set_fullscreen(platform_fullscreen() ? 0 : 1);
  game.fullscreen_key_was_held = fullscreen_key;
  for (const WindowStep& step : WINDOW_STEPS) {
    if (!keyboard_key_held(step.key)) continue;
    game.window_x += step.dx;
    game.window_y += step.dy;
    platform_move_window(game.window_x, game.window_y);
  }
  // Play stops as for P while another window has the keyboard: the player is not there.
  if (keyboard_key_held(KEY_P) || platform_focus_lost()) pause_game();
}

void pause_game() {
  int space_seen_held = 0;
  for (;;) {
    platform_handle_event();
    keyboard_snapshot();
    platform_wait_ms(3);
    if (keyboard_key_held(KEY_SPACE)) {
      space_seen_held = 1;
    } else if (space_seen_held) {
      return;
    }
  }
}
