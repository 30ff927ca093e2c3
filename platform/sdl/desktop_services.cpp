// What only the desktop does: the system's sans-serif font found through fontconfig, SDL's own
// message box, an absolute sleep to the next frame's deadline, and a replayed frame held by
// stopping the process.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_devices.h"

std::string default_font_file() {
  std::string file;
  if (!FcInit()) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (!pattern) return file;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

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

// The window surface is shared memory the X server reads directly: it is told where to look.
void show_window_surface(SDL_Window* window, SDL_Surface*, const SDL_Rect* changed) {
  if (changed)
    SDL_UpdateWindowSurfaceRects(window, changed, 1);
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

bool window_shows_fullscreen(SDL_Window* window) {
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void note_sound_asked(int) {}
void note_box_shown(const char*, const char*) {}

// PAVOLTA_HOLD_FRAME=N (or N,N,...): the replay stops its own process once its Nth frame is in
// the window, for a screenshot of a known frame of a screen that never stands still (the title's
// stars); SIGCONT lets it go on, to the next frame named. The X server has taken the frame by
// then: SDL syncs with it after every update. Frames count as the replay tool counts them, from
// 1, every frame shown, the title's included.
void hold_replayed_frame(long long frame) {
  static const std::vector<long long> asked = [] {
    std::vector<long long> frames;
    const char* value = std::getenv("PAVOLTA_HOLD_FRAME");
    for (const char* at = value ? value : ""; *at;) {
      char* end = nullptr;
      const long long number = std::strtoll(at, &end, 10);
      if (end == at) break;
      if (number > 0) frames.push_back(number);
      at = *end == ',' ? end + 1 : end;
    }
    return frames;
  }();
  if (std::find(asked.begin(), asked.end(), frame) != asked.end()) std::raise(SIGSTOP);
}
