// What the game window asks of the desktop's window manager beyond SDL's own requests: a title
// bar, a close button and a sizing border, with no minimise or maximise buttons. On X11 this is
// the Motif hints property, which window managers still read; elsewhere nothing is asked.
#include <SDL_syswm.h>

#include "platform/sdl/sdl_devices.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The property's five fields, as the Motif window manager defined them.
struct MotifHints {
  unsigned long flags, functions, decorations;
  long input_mode;
  unsigned long status;
};

constexpr unsigned long HINTS_FUNCTIONS = 1, HINTS_DECORATIONS = 2;
constexpr unsigned long FUNCTION_RESIZE = 2, FUNCTION_MOVE = 4, FUNCTION_CLOSE = 32;
constexpr unsigned long DECORATION_BORDER = 2, DECORATION_RESIZE_HANDLES = 4, DECORATION_TITLE = 8,
                        DECORATION_MENU = 16;

}  // namespace

void ask_for_move_resize_close(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  MotifHints hints = {HINTS_FUNCTIONS | HINTS_DECORATIONS, FUNCTION_MOVE | FUNCTION_RESIZE | FUNCTION_CLOSE,
                      DECORATION_BORDER | DECORATION_RESIZE_HANDLES | DECORATION_TITLE | DECORATION_MENU, 0, 0};
  Display* display = info.info.x11.display;
  const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, info.info.x11.window, property, property, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&hints), 5);
  XFlush(display);
}

#else

// Wayland compositors draw (or leave out) the buttons themselves and take no such request.
void ask_for_move_resize_close(SDL_Window*) {}

#endif
