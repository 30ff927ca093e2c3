// What only the Linux desktop does: SDL's own message box where there is a display, an absolute
// sleep to the next frame's deadline, a replayed frame held by stopping the process, and the
// children SDL forks ended with the game (its font: font_file.cpp).
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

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

namespace {

// SDL shows its X11 box from a forked child that shares the game's connection to the display and
// its standard output. Were the game ended by a signal (kill, Ctrl+C, a closed terminal) while a
// box is up, that child would stay behind with the game's window on the screen. Every child the
// game forks is ended with it instead.
pid_t forking_process = 0;

void before_fork() { forking_process = getpid(); }

void in_forked_child() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The game may have ended between the fork and the request above.
  if (getppid() != forking_process) _exit(1);
}

// A write past a file-size limit (ulimit -f) fails as on a full disk, instead of ending the game.
bool prepare_process() {
  signal(SIGXFSZ, SIG_IGN);
  pthread_atfork(before_fork, nullptr, in_forked_child);
  return true;
}

// Before main: the first box, the first file written, whatever comes first.
const bool process_prepared = prepare_process();

bool display_named() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

// SDL's word is not enough: without a display it hands the box to a helper such as zenity, which
// cannot show it either and still counts as a box closed.
bool show_system_box(const char* title, const char* text) {
  return display_named() && show_box_keeping_window(title, text, sdl_devices().window) == 0;
}

// One absolute sleep to the deadline: no drift from wake-up delays, no busy waiting.
void sleep_until(long long monotonic_ns) {
  timespec until;
  until.tv_sec = monotonic_ns / 1000000000LL;
  until.tv_nsec = monotonic_ns % 1000000000LL;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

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
