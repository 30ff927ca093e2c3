// X errors in the real SDL window under a virtual X display. A request about a window the window
// manager has just destroyed (SDL asks about the frame's window while going fullscreen, a race
// metacity wins now and then) must not end the game; any other error still ends it as before.
// GoogleTest first: Xlib's macros (None, Bool, Status) would change its names.
#include <gtest/gtest.h>
// clang-format off
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
// clang-format on

#include <cstdlib>

#include "platform/sdl/sdl_devices.h"

namespace {

struct Shown {
  SDL_Window* window = nullptr;
  Display* display = nullptr;
};

Shown open_game_window() {
  Shown shown;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return shown;
  shown.window = SDL_CreateWindow("Pavolta", 0, 0, 320, 200, SDL_WINDOW_SHOWN);
  if (!shown.window) return shown;
  ask_for_move_resize_close(shown.window);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(shown.window, &info) && info.subsystem == SDL_SYSWM_X11)
    shown.display = info.info.x11.display;
  return shown;
}

// A window made and destroyed at once, as a window manager's frame is.
Window vanished_window(Display* display) {
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display, window);
  XSync(display, False);
  return window;
}

TEST(VanishedWindowTest, ARequestAboutAWindowThatIsGoneLeavesTheGameRunning) {
  const Shown shown = open_game_window();
  ASSERT_NE(shown.display, nullptr) << SDL_GetError();
  const Window gone = vanished_window(shown.display);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(shown.display, gone, DefaultRootWindow(shown.display), 0, 0, &x, &y, &child);
  XWindowAttributes attributes;
  XGetWindowAttributes(shown.display, gone, &attributes);
  XSync(shown.display, False);
  // Still here, and the window still takes its frames.
  SDL_Surface* surface = SDL_GetWindowSurface(shown.window);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(SDL_FillRect(surface, nullptr, 0), 0);
  EXPECT_EQ(SDL_UpdateWindowSurface(shown.window), 0);
  SDL_DestroyWindow(shown.window);
  SDL_Quit();
}

TEST(VanishedWindowDeathTest, AnyOtherErrorStillEndsTheGameAsBefore) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const Shown shown = open_game_window();
        if (!shown.display) std::_Exit(3);
        XGetAtomName(shown.display, Atom(0x7fffff));  // no such atom
        XSync(shown.display, False);
        std::_Exit(0);
      },
      testing::ExitedWithCode(1), "BadAtom");
}

}  // namespace
