// Message boxes, time, chance and the end of the program on SDL.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/sdl/text_lines.h"
#include "platform/software/software.h"

namespace {

constexpr int PASSING_BOX_MS = 1500;
constexpr int BOX_LINE_HEIGHT = 18;

void fill_on_screen(Surface& screen, int x, int y, int width, int height, uint32_t colour) {
  for (int row = std::max(0, y); row < std::min(screen.height, y + height); ++row)
    for (int col = std::max(0, x); col < std::min(screen.width, x + width); ++col)
      screen.pixels[std::size_t(row) * screen.width + col] = colour;
}

void say_in_terminal(const char* title, const char* text) {
  std::fprintf(stderr, "%s\n%s\n", title ? title : "", text ? text : "");
}

// In a replay nobody is there to press OK: the box is drawn over the last frame, stays a moment
// and goes by itself. The back buffer is given back to the game as it was.
void show_passing_box(const char* title, const char* text) {
  SdlDevices& d = sdl_devices();
  Surface& screen = screen_surface();
  if (!d.window || screen.width == 0) {
    say_in_terminal(title, text);
    return;
  }
  const std::vector<uint32_t> kept = screen.pixels;
  begin_drawing_over_screen();
  // Over the frame the player saw last, not over the one the game was drawing when the box came
  // (a frame abandoned for the next level shows no ball, no paddle).
  const Surface& last = last_frame_shown();
  if (last.pixels.size() == screen.pixels.size()) screen.pixels = last.pixels;
  std::vector<std::string> lines(1, title ? title : "");
  lines.emplace_back();
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c == '\n')
      lines.emplace_back();
    else
      lines.back().push_back(*c);
  }
  lines.emplace_back();
  const int width = std::min(screen.width - 20, 460), height = BOX_LINE_HEIGHT * int(lines.size() + 1);
  const int x = (screen.width - width) / 2, y = std::max(0, (screen.height - height) / 2);
  fill_on_screen(screen, x - 2, y - 2, width + 4, height + 4, rgb(200, 200, 200));
  fill_on_screen(screen, x, y, width, height, rgb(30, 30, 60));
  for (std::size_t i = 0; i < lines.size(); ++i)
    text_draw(x + 12, y + BOX_LINE_HEIGHT / 2 + BOX_LINE_HEIGHT * int(i), 255, 255, 255, lines[i]);
  present_back_buffer();
  for (int waited = 0; waited < PASSING_BOX_MS; waited += 20) {
    take_pending_events();
    SDL_Delay(20);
  }
  screen.pixels = kept;
  end_drawing_over_screen();
  d.window_changed = true;  // the next flip covers the box again, wherever the frame changed
}

}  // namespace

void platform_message_box(const char* title, const char* text) {
  recording_before_box();
  if (replay_frames_hidden()) return;
  note_box_shown(title, text);
  if (recording_mode() == RECORDING_REPLAY) {
    show_passing_box(title, text);
    return;
  }
  // The player needs the pointer to reach the box's button.
  give_back_pointer();
  // Wherever the box cannot have reached the player, the player reads it in the terminal, and the
  // game goes on as after OK.
  const bool shown = show_system_box(title, text);
  if (!shown || !sdl_devices().video_ready) say_in_terminal(title, text);
  take_pending_events();
}

void platform_wait_ms(int milliseconds) {
  if (replay_frames_hidden()) return;
  if (milliseconds > 0) SDL_Delay(Uint32(double(milliseconds) / sdl_devices().replay_speed));
}

// The system's count, not SDL's: SDL counts from its own start, which would give every run the
// same seed. Like a 32-bit tick count it wraps, after about 49 days.
int platform_tick_count() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const unsigned long long milliseconds =
      (unsigned long long)now.tv_sec * 1000u + (unsigned long long)now.tv_nsec / 1000000u;
  return recording_tick(int(uint32_t(milliseconds)));
}

void platform_random_seed(int seed) { random_generator_seed(seed); }

int platform_random_number(int n) { return random_generator_draw(n); }

void platform_exit(int status) {
  // The viewer's own unseen passes have reached the game's end: back to the viewer, which goes on.
  if (replay_frames_hidden() && sdl_devices().exit_while_hidden) sdl_devices().exit_while_hidden();
  recording_finish();
  give_back_pointer();
  close_sound();
  close_text();
  close_frame_log();
  close_all_files();
  close_video();
  SDL_Quit();
  std::exit(status);
}
