// What only the browser does, behind the same contracts as the desktop: the font file comes
// with the page's data, the boxes are the page's own dialogs, the pace sleeps by handing the tab
// back to the browser, and the program "lives" in the folder the page's data is mounted on.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/sdl/text_lines.h"
#include "platform/software/software.h"
#include "platform/web/web.h"

namespace {

// The page's data puts the program in a folder with its levels and backdrops, as the desktop's
// build folder has them (so that games recorded in either replay in the other), and the font.
const char* const PROGRAM_FOLDER = "/pavolta/game";
const char* const FONT_FILE = "/pavolta/fonts/DejaVuSans.ttf";
constexpr int BOX_POLL_MS = 20;
constexpr int FAST_FRAMES_PER_YIELD = 25;

// clang-format off
EM_JS(int, page_open_box, (const char* title, const char* text), {
  if (!Module.pavoltaOpenBox) return 0;
  Module.pavoltaOpenBox(UTF8ToString(title), UTF8ToString(text));
  return 1;
});
EM_JS(int, page_box_is_open, (), { return Module.pavoltaBoxOpen ? 1 : 0; });
// A replay checked by the page against the desktop's replay tool goes the tool's way: as fast as
// it can, holding no pace, and without text, which the tool's frames never show.
EM_JS(int, page_checks_replay, (), { return Module.pavoltaChecking ? 1 : 0; });
// The viewer's tests compare its frames with the tool's digests: the frames drawn without text.
EM_JS(int, page_wants_no_text, (), { return Module.pavoltaChecking || Module.pavoltaNoText ? 1 : 0; });
// A replay the page checks against the tool, or whose frame it holds, is shown as the game shows it;
// so is one the page's benchmark plays to measure the game in play (window.pavoltaPlainReplay, set
// before the page loads).
EM_JS(int, page_keeps_viewer_away, (), {
  return Module.pavoltaChecking || typeof Module.pavoltaHoldFrame === 'number' ||
         (typeof window !== 'undefined' && window.pavoltaPlainReplay) ? 1 : 0;
});
// Where the replay viewer stands, for the page's buttons (web/viewer.js), told when it changes.
EM_JS(void, page_viewer_state, (double frame, double last_frame, int paused, int hand, int help, int taken_over,
                                const char* speed), {
  Module.pavoltaViewer = { frame: frame, lastFrame: last_frame, paused: !!paused, hand: !!hand, help: !!help,
                           takenOver: !!taken_over, speed: UTF8ToString(speed) };
  if (window.pavoltaViewerButtons) window.pavoltaViewerButtons.follow(Module.pavoltaViewer);
});
// The page's benchmark times every flip when it asks (Module.pavoltaFrameTimes, an array).
EM_JS(void, page_note_flip, (), {
  if (Module.pavoltaFrameTimes) Module.pavoltaFrameTimes.push(performance.now());
});
// The page's tests look at one frame of a replay: Module.pavoltaHoldFrame names it (counted as
// the replay tool counts, from 1, every frame shown), and the game holds it on the canvas, saying
// so in Module.pavoltaHeldFrame with the back buffer's digest in Module.pavoltaHeldDigest (the
// tool's "frame N" digest), until the page names another.
EM_JS(int, page_asks_frame, (int frame), { return Module.pavoltaHoldFrame === frame ? 1 : 0; });
EM_JS(void, page_holds_frame, (int frame, const char* digest), {
  Module.pavoltaHeldDigest = UTF8ToString(digest);
  Module.pavoltaHeldFrame = frame;
});
EM_JS(int, page_still_holds_frame, (int frame), {
  if (Module.pavoltaHoldFrame === frame) return 1;
  Module.pavoltaHeldFrame = 0;
  return 0;
});
// The window surface's pixels, already the canvas's bytes and opaque, go to the canvas straight
// from the game's memory, only where they changed (web/canvas_present.js): no copy of the whole
// frame, no pass that sets every alpha byte, as SDL's own update makes.
EM_JS(void, page_show_pixels, (const void* pixels, int width, int height, const SDL_Rect* changed, int count), {
  Module.pavoltaPresent(pixels, width, height, changed, count);
});
// The browser's own answer: the canvas is fullscreen only once the browser has made it so.
EM_JS(int, page_really_fullscreen, (), { return document.fullscreenElement === Module.canvas ? 1 : 0; });
// clang-format on

uint64_t last_frame_digest = 0;
WebReplayNotes replay_notes;

long long monotonic_now_ns() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

}  // namespace

uint64_t web_last_frame_digest() { return last_frame_digest; }

const WebReplayNotes& web_replay_notes() { return replay_notes; }

void note_sound_asked(int number) {
  if (recording_mode() != RECORDING_REPLAY) return;
  const int32_t pair[2] = {int32_t(replay_end().frames), number};
  replay_notes.sounds += 1;
  replay_notes.sounds_digest = digest_bytes(pair, sizeof pair, replay_notes.sounds_digest);
}

// Also the box that says why a replay stopped, shown once the replay is over.
void note_box_shown(const char* title, const char* text) {
  if (recording_mode() == RECORDING_OFF && !replay_end().ended) return;
  std::string line = std::string(title ? title : "") + " | ";
  for (const char* c = text ? text : ""; *c; ++c) line += *c == '\n' ? std::string("\\n") : std::string(1, *c);
  replay_notes.boxes.push_back(line);
}

std::string default_font_file() { return page_wants_no_text() ? "" : FONT_FILE; }

bool replay_viewer_stays_away() { return page_keeps_viewer_away() != 0; }

// The page offers the game taken over for download under the file's own name.
std::string take_over_told(const std::string& file) {
  return "À vous de jouer : la partie s'enregistre, à télécharger sous " + file.substr(file.find_last_of('/') + 1);
}

void note_viewer_state(const ViewerNote& note) {
  static ViewerNote told;
  static std::string told_speed;
  static bool any = false;
  if (any && note.frame == told.frame && note.last_frame == told.last_frame && note.paused == told.paused &&
      note.hand == told.hand && note.help == told.help && note.taken_over == told.taken_over &&
      told_speed == note.speed)
    return;
  any = true;
  told = note;
  told_speed = note.speed;
  page_viewer_state(double(note.frame), double(note.last_frame), note.paused, note.hand, note.help, note.taken_over,
                    note.speed);
}

// The digest of the frame the page shows (the game's, without the viewer's drawings), as the
// replay tool's --frames gives it for that frame, for the viewer's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_viewer_frame_digest() {
  static char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", (unsigned long long)surface_digest(last_frame_shown()));
  return digest;
}

// The page draws the box and closes it on Return or OK; meanwhile the game waits, as it does on
// the desktop, while the browser goes on drawing the page.
bool show_system_box(const char* title, const char* text) {
  if (!page_open_box(title ? title : "", text ? text : "")) return false;
  while (page_box_is_open()) emscripten_sleep(BOX_POLL_MS);
  return true;
}

// The tab is handed back to the browser at every frame, even a late one: only then does it show
// the canvas and deliver the player's input. (A sleeping loop on the clock would freeze the tab.)
void sleep_until(long long monotonic_ns) {
  // The browser has gone fullscreen or left it since the last frame: the canvas is drawn whole
  // again, bars and all, so no part of the other mode's picture stays.
  static int shown_fullscreen = 0;
  if (page_really_fullscreen() != shown_fullscreen) {
    shown_fullscreen = page_really_fullscreen();
    repaint_last_frame();
  }
  // The frame just presented, for a replay's figures.
  if (recording_mode() == RECORDING_REPLAY) last_frame_digest = surface_digest(screen_surface());
  page_note_flip();
  static int fast_frames = 0;
  if (page_checks_replay()) {
    if (++fast_frames % FAST_FRAMES_PER_YIELD == 0) emscripten_sleep(0);
    return;
  }
  const long long left = monotonic_ns - monotonic_now_ns();
  emscripten_sleep(left > 0 ? unsigned((left + 999999) / 1000000) : 0);
}

// The canvas keeps the frame while the tab is handed back to the browser, which shows it.
void hold_replayed_frame(long long frame) {
  if (frame > 0x7fffffff || !page_asks_frame(int(frame))) return;
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", (unsigned long long)surface_digest(screen_surface()));
  page_holds_frame(int(frame), digest);
  while (page_still_holds_frame(int(frame))) emscripten_sleep(BOX_POLL_MS);
}

void show_window_surface(SDL_Window* window, SDL_Surface* surface, const SDL_Rect* changed, int count) {
  // SDL's way for a surface laid out otherwise.
  const Uint32 format = surface->format->format;
  if ((format != SDL_PIXELFORMAT_XBGR8888 && format != SDL_PIXELFORMAT_ABGR8888) || surface->pitch != surface->w * 4) {
    if (changed)
      SDL_UpdateWindowSurfaceRects(window, changed, count);
    else
      SDL_UpdateWindowSurface(window);
    return;
  }
  // Each changed place on its own (SDL_Rect is four ints: x, y, w, h).
  static_assert(sizeof(SDL_Rect) == 4 * sizeof(int), "the page reads SDL's boxes as four ints");
  page_show_pixels(surface->pixels, surface->w, surface->h, changed, changed ? count : 0);
}

bool window_shows_fullscreen(SDL_Window* window) {
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0 && page_really_fullscreen();
}

std::string program_folder() { return PROGRAM_FOLDER; }

std::string environment_value(const char* name) {
  const char* value = name ? std::getenv(name) : nullptr;
  return value ? value : "";
}

// The desktop's box helpers are processes ended with the game through prctl; the browser starts
// no process, and its C library has no prctl to link against.
extern "C" int prctl(int, ...) { return -1; }
