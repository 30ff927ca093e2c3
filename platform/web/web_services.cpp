// What only the browser does, behind the same contracts as the desktop: the font file comes
// with the page's data, the boxes are the page's own dialogs, the pace sleeps by handing the tab
// back to the browser, and the program "lives" in the folder the page's data is mounted on.
#include <emscripten.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_devices.h"

namespace {

// Where the page's data puts the program, its bundled levels (../share/games/pavolta) and the font.
const char* const PROGRAM_FOLDER = "/pavolta/games";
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
// A replay asked to go as fast as it can (for the page's own checks) holds no pace.
EM_JS(int, page_wants_fast, (), { return Module.pavoltaFast ? 1 : 0; });
// clang-format on

long long monotonic_now_ns() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

}  // namespace

std::string default_font_file() { return FONT_FILE; }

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
  static int fast_frames = 0;
  if (page_wants_fast()) {
    if (++fast_frames % FAST_FRAMES_PER_YIELD == 0) emscripten_sleep(0);
    return;
  }
  const long long left = monotonic_ns - monotonic_now_ns();
  emscripten_sleep(left > 0 ? unsigned((left + 999999) / 1000000) : 0);
}

std::string program_folder() { return PROGRAM_FOLDER; }

std::string environment_value(const char* name) {
  const char* value = name ? std::getenv(name) : nullptr;
  return value ? value : "";
}
