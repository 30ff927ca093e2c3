// Message boxes, time, chance and the end of the program on SDL.
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/platform.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/software/software.h"

namespace {

std::mt19937& generator() {
  static std::mt19937 instance(1);
  return instance;
}

}  // namespace

void message_box(const char* title, const char* text) {
  SdlDevices& d = sdl_devices();
  // The player needs the pointer to reach the box's button.
  give_back_pointer();
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text, d.window) != 0) {
    // No display to show it on: the player reads it in the terminal, and the game goes on as after OK.
    std::fprintf(stderr, "%s\n%s\n", title ? title : "", text ? text : "");
  }
  take_pending_events();
}

void wait_ms(int milliseconds) {
  if (milliseconds > 0) SDL_Delay(Uint32(milliseconds));
}

int tick_count() { return int(SDL_GetTicks()); }

void random_seed(int seed) { generator().seed(unsigned(seed)); }

int random_number(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n)(generator());
}

void platform_exit(int status) {
  give_back_pointer();
  close_sound();
  close_text();
  close_frame_log();
  close_all_files();
  close_video();
  SDL_Quit();
  std::exit(status);
}
