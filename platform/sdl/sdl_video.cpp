// The window and its screen on SDL: the video start-up checks, the centred resizable window and
// its fullscreen state, the back buffer copied or stretched into the window at each flip, and the
// pace of at most 60 frames per second, kept by the clock rather than by the monitor so a fast
// monitor never makes the game faster.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/input/input_front.h"
#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/software/software.h"

namespace {

constexpr long long NANOSECONDS_PER_FRAME = 1000000000LL / 60;
// How long after a fullscreen switch the window manager may keep the focus away.
constexpr Uint64 FOCUS_SETTLE_MS = 2000;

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
  const long long period = (long long)(double(NANOSECONDS_PER_FRAME) / sdl_devices().replay_speed);
  next_frame_deadline += period;
  if (now >= next_frame_deadline && now - next_frame_deadline > period) next_frame_deadline = now;
  // Called after every present, a deadline already passed included: that one returns at once.
  sleep_until(next_frame_deadline);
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

// The last frame shown in the window. While the game shows none (a pause, a message box) the back
// buffer already holds part of the next frame, so a window uncovered or resized meanwhile gets
// this one again. Kept up to date at each flip by copying only what changed.
Surface last_shown;
bool last_shown_whole_due = true;  // the next flip copies it all: something else was shown since

void keep_last_shown(const Surface& screen) {
  const std::vector<ScreenRect>* changes = screen_changes_since_shown();
  if (last_shown_whole_due || !changes || last_shown.width != screen.width || last_shown.height != screen.height) {
    copy_surface(last_shown, screen);
    last_shown_whole_due = false;
    return;
  }
  for (const ScreenRect& r : *changes)
    prefetch_place(&last_shown.pixels[std::size_t(r.y) * screen.width + r.x], std::size_t(screen.width), r.width,
                   r.height);
  for (const ScreenRect& r : *changes)
    for (int row = r.y; row < r.y + r.height; ++row)
      copy_pixels(&last_shown.pixels[std::size_t(row) * screen.width + r.x],
                  &screen.pixels[std::size_t(row) * screen.width + r.x], std::size_t(r.width));
}

bool has_render_driver(const char* name) {
  const int count = SDL_GetNumRenderDrivers();
  for (int i = 0; i < count; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && (!name || std::strcmp(info.name, name) == 0)) return true;
  }
  return false;
}

// The picture is composed in software, so the present only has to bring it to the window. By
// default it is copied (or stretched) once into the window's own surface, which on X11 is shared
// memory the X server reads directly: no texture, no renderer, no second copy. A player who wants
// a renderer names it in SDL_RENDER_DRIVER, which SDL reads itself and which wins over these
// defaults; the picture then goes through a streaming texture.
bool renderer_asked_for() {
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  return driver && *driver;
}

void choose_present_path() {
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Ctrl+C in the terminal and a system shutdown must still end the game: SDL would turn them
  // into close requests, which the game ignores.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A finger steers by its own motion (sdl_input.cpp): as a mouse, SDL would first jump the
  // pointer to where the finger lands.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

// Where the picture lands in an output of this size: the whole of it in a window, which the
// player may stretch as they like; in fullscreen as large as it fits with its proportions kept,
// centred between black bars.
SDL_Rect picture_rect(int output_width, int output_height, int width, int height, bool keep_proportions) {
  if (!keep_proportions || width <= 0 || height <= 0) return {0, 0, output_width, output_height};
  int shown_width = output_width, shown_height = output_height;
  if (static_cast<long long>(output_width) * height <= static_cast<long long>(output_height) * width)
    shown_height = int((static_cast<long long>(output_width) * height + width / 2) / width);
  else
    shown_width = int((static_cast<long long>(output_height) * width + height / 2) / height);
  return {(output_width - shown_width) / 2, (output_height - shown_height) / 2, shown_width, shown_height};
}

bool is_fullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

// The back buffer's pixels seen as an SDL surface (no copy), for SDL's blits and stretches.
SDL_Surface* back_buffer_view(const Surface& screen) {
  SdlDevices& d = sdl_devices();
  if (!d.back_buffer_view || d.back_buffer_view->pixels != screen.pixels.data()) {
    if (d.back_buffer_view) SDL_FreeSurface(d.back_buffer_view);
    d.back_buffer_view =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(screen.pixels.data()), screen.width, screen.height, 32,
                                           screen.width * 4, SDL_PIXELFORMAT_RGB888);
  }
  return d.back_buffer_view;
}

// The window surfaces whose pixels the present writes itself: the desktop's, laid out as the back
// buffer (0x00RRGGBB), and the browser's, laid out as its canvas (the bytes red, green, blue,
// alpha), written opaque. SDL converts any other as it copies.
enum SurfaceLayout { LAYOUT_OTHER, LAYOUT_BACK_BUFFER, LAYOUT_CANVAS };

SurfaceLayout layout_of(const SDL_Surface* surface) {
  if (surface->pitch % 4 != 0) return LAYOUT_OTHER;
  if (surface->format->format == SDL_PIXELFORMAT_RGB888) return LAYOUT_BACK_BUFFER;
  if (surface->format->format == SDL_PIXELFORMAT_XBGR8888 || surface->format->format == SDL_PIXELFORMAT_ABGR8888)
    return LAYOUT_CANVAS;
  return LAYOUT_OTHER;
}

// Back-buffer pixels as the canvas's, opaque (`to` may be `from`). A plain loop, which vectorises.
void copy_as_canvas(uint32_t* to, const uint32_t* from, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t p = from[i];
    to[i] = 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
  }
}

void copy_row(SurfaceLayout layout, uint32_t* to, const uint32_t* from, std::size_t count) {
  if (layout == LAYOUT_CANVAS)
    copy_as_canvas(to, from, count);
  else
    copy_pixels(to, from, count);
}

// One copy of the back buffer into the window's surface, then the screen is told each place that
// changed on its own (a ball and a paddle far apart are two small places, not one large box):
// only where the picture changed, unless the surface is new or was uncovered, when the bars go too.
void present_to_window_surface(const Surface& screen) {
  SdlDevices& d = sdl_devices();
  // Got every time: SDL makes a new one after a resize or a fullscreen change, and the old one
  // must never be drawn into.
  SDL_Surface* target = SDL_GetWindowSurface(d.window);
  SDL_Surface* view = back_buffer_view(screen);
  if (!target || !view) return;
  if (target != d.last_window_surface || target->w != d.last_surface_width || target->h != d.last_surface_height) {
    d.last_window_surface = target;
    d.last_surface_width = target->w;
    d.last_surface_height = target->h;
    d.window_changed = true;
  }
  const SDL_Rect picture =
      picture_rect(target->w, target->h, screen.width, screen.height, window_shows_fullscreen(d.window));
  const SurfaceLayout layout = layout_of(target);
  if (d.window_changed && (picture.w != target->w || picture.h != target->h))
    SDL_FillRect(target, nullptr, layout == LAYOUT_CANVAS ? 0xFF000000u : SDL_MapRGB(target->format, 0, 0, 0));
  const int pitch = target->pitch / 4;
  uint32_t* origin = static_cast<uint32_t*>(target->pixels) + std::size_t(picture.y) * pitch + picture.x;
  // The surface still holds the last frame, so only what changed since is written.
  const std::vector<ScreenRect>* changes =
      d.window_changed || layout == LAYOUT_OTHER ? nullptr : screen_changes_since_shown();
  const ScreenRect whole_screen = {0, 0, screen.width, screen.height};
  static std::vector<SDL_Rect> written;  // only the present uses it, from the thread that draws
  written.clear();
  if (layout != LAYOUT_OTHER && picture.w == screen.width && picture.h == screen.height) {
    // Pixel for pixel.
    if (changes)
      for (const ScreenRect& r : *changes)
        prefetch_place(origin + std::size_t(r.y) * pitch + r.x, std::size_t(pitch), r.width, r.height);
    for (const ScreenRect& r : changes ? *changes : std::vector<ScreenRect>{whole_screen}) {
      for (int row = r.y; row < r.y + r.height; ++row)
        copy_row(layout, origin + std::size_t(row) * pitch + r.x, &screen.pixels[std::size_t(row) * screen.width + r.x],
                 std::size_t(r.width));
      written.push_back({picture.x + r.x, picture.y + r.y, r.width, r.height});
    }
  } else if (layout != LAYOUT_OTHER) {
    // Filtered, and again only where the picture changed.
    const ScreenRect whole_picture = {0, 0, picture.w, picture.h};
    const auto stretch = [&](const ScreenRect& r) {
      if (r.width <= 0 || r.height <= 0) return;
      stretch_linear(screen, origin, pitch, picture.w, picture.h, r);
      if (layout == LAYOUT_CANVAS)
        for (int row = r.y; row < r.y + r.height; ++row)
          copy_as_canvas(origin + std::size_t(row) * pitch + r.x, origin + std::size_t(row) * pitch + r.x,
                         std::size_t(r.width));
      written.push_back({picture.x + r.x, picture.y + r.y, r.width, r.height});
    };
    if (!changes) {
      stretch(whole_picture);
    } else {
      for (const ScreenRect& r : *changes)
        stretch(stretched_rect(r, screen.width, screen.height, picture.w, picture.h));
    }
  } else {
    SDL_Rect shown = picture;
    SDL_BlitScaled(view, nullptr, target, &shown);  // another pixel format: SDL converts as it goes
    written.push_back(picture);
  }
  if (d.window_changed)
    show_window_surface(d.window, target, nullptr, 0);
  else if (!written.empty())
    show_window_surface(d.window, target, written.data(), int(written.size()));
  d.window_changed = false;
}

void present_with_renderer(const Surface& screen) {
  SdlDevices& d = sdl_devices();
  SDL_UpdateTexture(d.texture, nullptr, screen.pixels.data(), screen.width * 4);
  int output_width = 0, output_height = 0;
  SDL_GetRendererOutputSize(d.renderer, &output_width, &output_height);
  const SDL_Rect picture =
      picture_rect(output_width, output_height, screen.width, screen.height, window_shows_fullscreen(d.window));
  if (picture.w != output_width || picture.h != output_height) {
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    SDL_RenderClear(d.renderer);
  }
  SDL_RenderCopy(d.renderer, d.texture, nullptr, &picture);
  SDL_RenderPresent(d.renderer);
}

// The viewer's drawings go over a copy, never over the game's frame.
Surface viewer_picture;

void present_picture(const Surface& picture) {
  SdlDevices& d = sdl_devices();
  if (d.viewer_overlay && &picture != &viewer_picture) {
    copy_surface(viewer_picture, picture);
    d.viewer_overlay(viewer_picture);
    d.window_changed = true;  // the drawings move: the whole picture goes
    present_picture(viewer_picture);
    return;
  }
  if (sdl_devices().texture)
    present_with_renderer(picture);
  else
    present_to_window_surface(picture);
}

bool open_renderer(int width, int height) {
  SdlDevices& d = sdl_devices();
  d.renderer = SDL_CreateRenderer(d.window, -1, 0);
  if (d.renderer)
    d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!d.texture) return false;
  // A window of the screen's own size shows it pixel for pixel; a stretched one is filtered so
  // that text keeps even strokes.
  SDL_SetTextureScaleMode(d.texture, SDL_ScaleModeLinear);
  return true;
}

}  // namespace

SDL_Rect picture_in_window() {
  SdlDevices& d = sdl_devices();
  int width = 0, height = 0;
  if (d.window) SDL_GetWindowSize(d.window, &width, &height);
  // The screen's size only: its pixels are not composed for this.
  return picture_rect(width, height, platform_screen_width(), platform_screen_height(),
                      window_shows_fullscreen(d.window));
}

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

void close_video() {
  SdlDevices& d = sdl_devices();
  if (d.back_buffer_view) SDL_FreeSurface(d.back_buffer_view);
  if (d.texture) SDL_DestroyTexture(d.texture);
  if (d.renderer) SDL_DestroyRenderer(d.renderer);
  if (d.window) SDL_DestroyWindow(d.window);
  d.back_buffer_view = nullptr;
  d.texture = nullptr;
  d.renderer = nullptr;
  d.window = nullptr;
  d.last_window_surface = nullptr;
}

void present_back_buffer() {
  SdlDevices& d = sdl_devices();
  const Surface& screen = screen_surface();
  if (!d.window || screen.width == 0) return;
  d.window_changed = true;  // what was drawn may be outside the record of changes: all of it goes
  present_picture(screen);
  copy_surface(last_shown, screen);
  last_shown_whole_due = true;
}

const Surface& last_frame_shown() { return last_shown; }

void repaint_last_frame() {
  SdlDevices& d = sdl_devices();
  if (!d.window || last_shown.width == 0) return;
  d.window_changed = true;
  present_picture(last_shown);
  // The window now holds this frame: the next flip sends the whole of its own.
  d.window_changed = true;
}

// ---- start-up checks

int platform_init_mouse() { return bring_up_video() ? 1 : 0; }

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
                       std::max(1, client_height), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!d.window) return;
  // Asked before the window is first shown, so the window manager frames it that way from the start.
  ask_for_move_resize_close(d.window);
  SDL_ShowWindow(d.window);
  SDL_RaiseWindow(d.window);
  take_pending_events();
}

void platform_open_screen(int width, int height) {
  SdlDevices& d = sdl_devices();
  if (!d.window) return;
  // Without a way to show it, no back buffer either: the first sprite then cannot be made.
  if (renderer_asked_for() || !SDL_GetWindowSurface(d.window)) {
    if (!open_renderer(width, height)) return;
  }
  d.window_changed = true;
  software_open_screen(width, height);
  // Until the first flip, the window shows black.
  last_shown = screen_surface();
  last_shown_whole_due = true;
  // The paddle starts where start-up put it, in the middle, until the player moves the mouse.
  input_centre_pointer(width, height);
  next_frame_deadline = monotonic_ns();
}

// The window keys a replayed game pressed on the viewer's way to a frame move nothing.
void platform_set_client_size(int width, int height) {
  SdlDevices& d = sdl_devices();
  if (!d.window || replay_frames_hidden()) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(d.window, &w, &h);
  if (w != width || h != height) SDL_SetWindowSize(d.window, std::max(1, width), std::max(1, height));
}

namespace {

// Puts the frame's outer corner at (x, y). SDL places the client area and takes the frame's size
// off again when it asks the window manager, both with the frame size it last heard of (none just
// after fullscreen, until the window manager says the frame is back): added here with the same
// figure, so the request names the frame's corner whatever SDL knows (without a window manager
// there is no frame).
void place_frame(SDL_Window* window, int x, int y) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = 0;
  SDL_SetWindowPosition(window, x + left, y + top);
}

}  // namespace

void platform_move_window(int x, int y) {
  SdlDevices& d = sdl_devices();
  if (!d.window || replay_frames_hidden()) return;
  // The place the frame gets back when fullscreen ends, or once the frame is back after it.
  d.windowed_x = x;
  d.windowed_y = y;
  if (!is_fullscreen(d.window)) place_frame(d.window, x, y);
}

void settle_frame_place() {
  SdlDevices& d = sdl_devices();
  if (!d.frame_place_due || !d.window || is_fullscreen(d.window)) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(d.window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  // Without a window manager no frame ever comes: the place asked at once was right.
  if (top == 0 && left == 0 && bottom == 0 && right == 0 && SDL_GetTicks64() < d.frame_place_deadline) return;
  d.frame_place_due = false;
  int x = 0, y = 0;
  SDL_GetWindowPosition(d.window, &x, &y);
  if (x - left != d.windowed_x || y - top != d.windowed_y) place_frame(d.window, d.windowed_x, d.windowed_y);
}

void platform_set_fullscreen(int on) {
  SdlDevices& d = sdl_devices();
  if (!d.window || (on != 0) == is_fullscreen(d.window) || replay_frames_hidden()) return;
  if (on) {
    // The frame's corner, measured while the window still has its frame: a fullscreen window has
    // none, and a client place given back then would put the frame a title bar lower. Back from
    // fullscreen a moment ago, the frame may not be back yet: the corner kept then still holds.
    if (!d.frame_place_due) {
      int x = 0, y = 0, top = 0, left = 0, bottom = 0, right = 0;
      SDL_GetWindowPosition(d.window, &x, &y);
      if (SDL_GetWindowBordersSize(d.window, &top, &left, &bottom, &right) != 0) top = left = 0;
      d.windowed_x = x - left;
      d.windowed_y = y - top;
      SDL_GetWindowSize(d.window, &d.windowed_width, &d.windowed_height);
    }
    d.frame_place_due = false;
    SDL_SetWindowFullscreen(d.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(d.window, 0);
    SDL_SetWindowSize(d.window, std::max(1, d.windowed_width), std::max(1, d.windowed_height));
    place_frame(d.window, d.windowed_x, d.windowed_y);
    // A window manager that is slow to give the frame back may take that request for the
    // frameless window's and put the frame above where it was: placed again once it is back.
    d.frame_place_due = true;
    d.frame_place_deadline = SDL_GetTicks64() + 1000;
  }
  d.window_changed = true;
  // Carrying the switch out, an X window manager may hand the window a new frame and take the
  // focus away meanwhile, the longer the busier the machine: no other window has the keyboard
  // then. Elsewhere (a browser's hidden tab, Windows) a lost focus is the player's, at once.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) d.focus_settles_at = SDL_GetTicks64() + FOCUS_SETTLE_MS;
}

int platform_fullscreen() {
  SdlDevices& d = sdl_devices();
  return d.window && is_fullscreen(d.window) ? 1 : 0;
}

// The focus is lost once another window has it: just after a fullscreen switch, only if it has
// not come back by the time the switch has settled.
int platform_focus_lost() {
  const SdlDevices& d = sdl_devices();
  const bool away = d.window && d.focus_seen && !d.focused;
  return input_take_focus(away && SDL_GetTicks64() >= d.focus_settles_at ? 1 : 0);
}

void platform_handle_event() { take_pending_events(); }

void platform_between_passes() {
  if (sdl_devices().between_passes) sdl_devices().between_passes();
}

void show_viewer_frame(const Surface& frame) {
  SdlDevices& d = sdl_devices();
  copy_surface(last_shown, frame);
  last_shown_whole_due = true;
  if (!d.window || frame.width == 0) return;
  d.window_changed = true;
  present_picture(last_shown);
  d.window_changed = true;
}

void platform_flip() {
  recording_frame_shown();
  log_frame_shown();
  if (replay_frames_hidden()) {
    keep_shown_frame();  // worked out only for the frame the viewer goes to
    return;
  }
  SdlDevices& d = sdl_devices();
  const Surface& screen = screen_surface();
  if (!d.window || screen.width == 0) return;
  log_flip();
  d.flipping = true;  // the window gets the new frame below, not the last one again
  take_pending_events();
  d.flipping = false;
  present_picture(screen);
  keep_last_shown(screen);
  screen_shown();
  if (recording_mode() == RECORDING_REPLAY) hold_replayed_frame(replay_end().frames);
  hold_pace();
}
