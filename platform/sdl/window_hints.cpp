// What the game window asks of the desktop's window manager beyond SDL's own requests: a title
// bar, a close button and a sizing border, with no minimise or maximise buttons. On X11 this is
// the Motif hints property, which window managers still read; elsewhere nothing is asked.
// Also on X11: a window the window manager has just destroyed (the frame it puts around ours,
// while the game goes fullscreen or back) does not end the game when SDL still asks about it.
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

int (*handler_before)(Display*, XErrorEvent*) = nullptr;

// Xlib's own handler ends the program at any error. A request about a window that is gone (SDL
// asks where the frame's parent window is while the window manager replaces that frame) is a
// race with the window manager, answered once the window is gone: nothing is lost by passing over
// it. Every other error goes on to the handler that was there before.
int pass_over_vanished_windows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  return handler_before ? handler_before(display, error) : 0;
}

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
  if (!handler_before) handler_before = XSetErrorHandler(pass_over_vanished_windows);
}

#else

// Wayland compositors draw (or leave out) the buttons themselves and take no such request.
void ask_for_move_resize_close(SDL_Window*) {}

#endif
