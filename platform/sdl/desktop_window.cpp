// What the desktop game does alike on Linux and on Windows: SDL's message box shown from a thread
// of its own while the game keeps its window whole, and the window surface brought to the screen
// where it changed.
#include <atomic>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>

#include "platform/sdl/sdl_devices.h"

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

// The window surface is shared memory the X server reads directly: it is told where to look,
// place by place, so it copies no pixel between two changed places.
void show_window_surface(SDL_Window* window, SDL_Surface*, const SDL_Rect* changed, int count) {
  if (changed)
    SDL_UpdateWindowSurfaceRects(window, changed, count);
  else
    SDL_UpdateWindowSurface(window);
}

bool window_shows_fullscreen(SDL_Window* window) {
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The desktop's devices tell nobody of the sounds and boxes they play and show; the page does.
void note_sound_asked(int) {}
void note_box_shown(const char*, const char*) {}

bool replay_viewer_stays_away() {
  const char* hold = std::getenv("PAVOLTA_HOLD_FRAME");
  return hold && *hold;
}

std::string take_over_told(const std::string& file) {
  return "À vous de jouer : la partie est enregistrée dans " + file;
}

void note_viewer_state(const ViewerNote&) {}
