// The floor of the present: the least a program can spend showing an 800 x 592 picture 60 times a
// second in an SDL window, by one copy of a ready frame into the window's surface and an update,
// paced by the same absolute sleeps as the game. The present benchmark runs it beside the game.
// Usage: present_floor [SECONDS]  (default: until killed); PAVOLTA_FRAME_LOG=FILE logs every flip.
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int WIDTH = 800, HEIGHT = 592;
constexpr long long NANOSECONDS_PER_FRAME = 1000000000LL / 60;

long long clock_ns(clockid_t clock) {
  timespec now;
  clock_gettime(clock, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void sleep_until(long long deadline) {
  timespec until;
  until.tv_sec = deadline / 1000000000LL;
  until.tv_nsec = deadline % 1000000000LL;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "present_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("present floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT,
                                        SDL_WINDOW_SHOWN);
  if (!window) {
    std::fprintf(stderr, "present_floor: %s\n", SDL_GetError());
    return 1;
  }
  // A frame with some of everything in it, so the copy moves real pixels.
  std::vector<uint32_t> frame(std::size_t(WIDTH) * HEIGHT);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x)
      frame[std::size_t(y) * WIDTH + x] = uint32_t((x * 7) << 16 | (y * 3) << 8 | (x ^ y));

  std::FILE* log = nullptr;
  if (const char* name = std::getenv("PAVOLTA_FRAME_LOG"); name && *name) log = std::fopen(name, "w");
  const long long start = clock_ns(CLOCK_MONOTONIC);
  long long deadline = start;
  for (int frames = 1;; ++frames) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    if (SDL_Surface* target = SDL_GetWindowSurface(window)) {
      const int rows = target->h < HEIGHT ? target->h : HEIGHT;
      const int row_bytes = (target->w < WIDTH ? target->w : WIDTH) * 4;
      for (int row = 0; row < rows; ++row)
        std::memcpy(static_cast<uint8_t*>(target->pixels) + std::size_t(row) * target->pitch,
                    &frame[std::size_t(row) * WIDTH], std::size_t(row_bytes));
      SDL_UpdateWindowSurface(window);
    }
    if (log) {
      std::fprintf(log, "%lld\n", clock_ns(CLOCK_REALTIME) / 1000);
      if (frames % 60 == 0) std::fflush(log);
    }
    deadline += NANOSECONDS_PER_FRAME;
    const long long now = clock_ns(CLOCK_MONOTONIC);
    if (now < deadline)
      sleep_until(deadline);
    else if (now - deadline > NANOSECONDS_PER_FRAME)
      deadline = now;
    if (seconds > 0 && clock_ns(CLOCK_MONOTONIC) - start > static_cast<long long>(seconds * 1e9)) break;
  }
  if (log) std::fclose(log);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
