// The window and its screen on SDL: the video start-up checks, the centred resizable window, the
// back buffer shown stretched at each flip, and the pace of at most 60 frames per second, kept by
// the clock rather than by the monitor so a fast monitor never makes the game faster.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/software/software.h"

namespace {

constexpr long long NANOSECONDS_PER_FRAME = 1000000000LL / 60;

long long monotonic_ns() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The deadline of the next frame. A frame that comes late (a long wait, a message box) starts the
// count afresh instead of letting the next frames rush to catch up.
long long next_frame_deadline = 0;

void hold_pace() {
  const long long now = monotonic_ns();
  next_frame_deadline += NANOSECONDS_PER_FRAME;
  if (now >= next_frame_deadline) {
    if (now - next_frame_deadline > NANOSECONDS_PER_FRAME) next_frame_deadline = now;
    return;
  }
  // One absolute sleep to the deadline: no drift from wake-up delays, no busy waiting.
  timespec until;
  until.tv_sec = next_frame_deadline / 1000000000LL;
  until.tv_nsec = next_frame_deadline % 1000000000LL;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

// PAVOLTA_FRAME_LOG names a file that receives the wall-clock time of every flip in microseconds
// since 1970, one per line, for measuring the pace against other clocks of the machine. It is
// written as the game runs so a killed game still leaves it.
struct FrameLog {
  bool checked = false;
  std::FILE* file = nullptr;
  int unflushed = 0;
};

FrameLog frame_log;

void log_flip() {
  if (!frame_log.checked) {
    frame_log.checked = true;
    const char* name = std::getenv("PAVOLTA_FRAME_LOG");
    if (name && *name) frame_log.file = std::fopen(name, "w");
  }
  if (!frame_log.file) return;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(frame_log.file, "%lld\n", now.tv_sec * 1000000LL + now.tv_nsec / 1000);
  if (++frame_log.unflushed >= 60) {
    std::fflush(frame_log.file);
    frame_log.unflushed = 0;
  }
}

bool has_render_driver(const char* name) {
  const int count = SDL_GetNumRenderDrivers();
  for (int i = 0; i < count; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && (!name || std::strcmp(info.name, name) == 0)) return true;
  }
  return false;
}

// The picture is composed in software, so the present only uploads and stretches it. SDL's software
// renderer does that for a fraction of what OpenGL on a software rasteriser costs on a machine
// without a graphics card; a player who wants another renderer names it in SDL_RENDER_DRIVER,
// which SDL reads itself and which wins over these defaults.
void choose_present_path() {
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Ctrl+C in the terminal and a system shutdown must still end the game: SDL would turn them
  // into close requests, which the game ignores.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

}  // namespace

SdlDevices& sdl_devices() {
  static SdlDevices devices;
  return devices;
}

bool bring_up_video() {
  SdlDevices& d = sdl_devices();
  if (d.video_ready) return true;
  choose_present_path();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  // Without a display SDL may settle for a driver that shows nothing and reads no keys.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  d.video_ready = true;
  return true;
}

void close_frame_log() {
  if (frame_log.file) std::fclose(frame_log.file);
  frame_log.file = nullptr;
}

// ---- start-up checks

int platform_init_mouse() {
  // Relative backdrop names are looked up beside the program, wherever it is started from.
  if (char* base = SDL_GetBasePath()) {
    set_program_folder(base);
    SDL_free(base);
  }
  return bring_up_video() ? 1 : 0;
}

int platform_init_keyboard() { return bring_up_video() ? 1 : 0; }

int platform_init_sprites() { return bring_up_video() && has_render_driver(nullptr) ? 1 : 0; }

// Translucent drawing is done by the compositor; the device only needs to show the result.
int platform_init_sprites3d() { return bring_up_video() && has_render_driver("software") ? 1 : 0; }

// ---- window and screen

void platform_open_window(int client_width, int client_height, const char* title) {
  SdlDevices& d = sdl_devices();
  if (!d.video_ready || d.window) return;
  d.window =
      SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, client_width),
                       std::max(1, client_height), SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!d.window) return;
  SDL_RaiseWindow(d.window);
  take_pending_events();
}

void platform_open_screen(int width, int height) {
  SdlDevices& d = sdl_devices();
  if (!d.window) return;
  d.renderer = SDL_CreateRenderer(d.window, -1, 0);
  if (d.renderer)
    d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  // Without a way to show it, no back buffer either: the first sprite then cannot be made.
  if (!d.texture) return;
  // A window of the screen's own size shows it pixel for pixel; a stretched one is filtered so
  // that text keeps even strokes instead of doubling every few columns.
  SDL_SetTextureScaleMode(d.texture, SDL_ScaleModeLinear);
  software_open_screen(width, height);
  // The paddle starts where start-up put it, in the middle, until the player moves the mouse.
  centre_pointer(width, height);
  next_frame_deadline = monotonic_ns();
}

void platform_set_client_size(int width, int height) {
  SdlDevices& d = sdl_devices();
  if (!d.window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(d.window, &w, &h);
  if (w != width || h != height) SDL_SetWindowSize(d.window, std::max(1, width), std::max(1, height));
}

void platform_move_window(int x, int y) {
  SdlDevices& d = sdl_devices();
  if (!d.window) return;
  // SDL places the client area; the game places the outer corner, so add the frame's size
  // where the window manager tells it (without a window manager there is no frame).
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(d.window, &top, &left, &bottom, &right) != 0) top = left = 0;
  SDL_SetWindowPosition(d.window, x + left, y + top);
}

void platform_handle_event() { take_pending_events(); }

void platform_flip() {
  recording_frame_shown();
  SdlDevices& d = sdl_devices();
  const Surface& screen = screen_surface();
  if (!d.texture || screen.width == 0) return;
  log_flip();
  take_pending_events();
  SDL_UpdateTexture(d.texture, nullptr, screen.pixels.data(), screen.width * 4);
  int client_width = 0, client_height = 0;
  SDL_GetRendererOutputSize(d.renderer, &client_width, &client_height);
  // The picture fills the whole client area, so a window of the screen's own size shows every
  // pixel as drawn; the window's frame stands for the narrow right and bottom margins.
  const SDL_Rect picture = {0, 0, client_width, client_height};
  SDL_RenderCopy(d.renderer, d.texture, nullptr, &picture);
  SDL_RenderPresent(d.renderer);
  hold_pace();
}
