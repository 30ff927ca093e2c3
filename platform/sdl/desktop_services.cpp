// What only the desktop does: SDL's own message box, an absolute sleep to the next frame's
// deadline, and a replayed frame held by stopping the process (its font: font_file.cpp).
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>
#include <thread>

#include "platform/sdl/sdl_devices.h"

namespace {

bool display_named() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// SDL's box blocks the thread that shows it until OK. Shown from a thread of its own, it leaves the
// game's thread free to keep the window whole meanwhile: uncovered, the box dragged over it, or
// resized, the window gets the last frame again instead of keeping pieces of the box.
int show_box_keeping_window(const char* title, const char* text, SDL_Window* window) {
  std::atomic<bool> closed(false);
  int answer = -1;
  const auto show = [&] {
    answer = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text, window);
    closed = true;
  };
  std::thread box;
  try {
    box = std::thread(show);
  } catch (const std::system_error&) {
    show();  // no thread to be had: the box alone, as SDL shows it
    return answer;
  }
  while (!closed) {
    take_pending_events();
    SDL_Delay(10);
  }
  box.join();
  return answer;
}

}  // namespace

// SDL's word is not enough: without a display it hands the box to a helper such as zenity, which
// cannot show it either and still counts as a box closed.
bool show_system_box(const char* title, const char* text) {
  return display_named() && show_box_keeping_window(title, text, sdl_devices().window) == 0;
}

// The window surface is shared memory the X server reads directly: it is told where to look,
// place by place, so it copies no pixel between two changed places.
void show_window_surface(SDL_Window* window, SDL_Surface*, const SDL_Rect* changed, int count) {
  if (changed)
    SDL_UpdateWindowSurfaceRects(window, changed, count);
  else
    SDL_UpdateWindowSurface(window);
}

// One absolute sleep to the deadline: no drift from wake-up delays, no busy waiting.
void sleep_until(long long monotonic_ns) {
  timespec until;
  until.tv_sec = monotonic_ns / 1000000000LL;
  until.tv_nsec = monotonic_ns % 1000000000LL;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

// PAVOLTA_HOLD_FRAME=N: the replay stops its own process once its Nth frame is in the window, for
// a screenshot of a known frame of a screen that never stands still (the title's stars); SIGCONT
// lets it go on. The X server has taken the frame by then: SDL syncs with it after every update.
void hold_replayed_frame(long long frame) {
  static const long long asked = [] {
    const char* value = std::getenv("PAVOLTA_HOLD_FRAME");
    return value ? std::atoll(value) : 0LL;
  }();
  if (asked > 0 && frame == asked) std::raise(SIGSTOP);
}
