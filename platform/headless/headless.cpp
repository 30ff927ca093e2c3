// The headless twin of the device services: no display or sound device. Input comes from the
// test's script, random draws can be fixed, and everything the game asks of the devices is
// recorded. The software compositor does all the drawing, as in the real game.
#include "platform/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/input/input_front.h"
#include "platform/platform.h"
#include "platform/recording/recording.h"

namespace {

constexpr int STUCK_SNAPSHOTS = 100000;

bool service_ok(HeadlessService service) { return !bench().service_fails[service]; }

// A WAVE image counts as registered when it has the RIFF and WAVE marks and a format chunk.
bool readable_wave(const unsigned char* data, std::size_t size) {
  return data && size >= 44 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

}  // namespace

HeadlessBench& bench() {
  static HeadlessBench instance;
  return instance;
}

void headless_reset() {
  recording_reset();
  input_reset();
  software_reset();
  random_generator_reset();
  bench() = HeadlessBench();
}

std::vector<int> sounds_in_frame(int frame) {
  std::vector<int> numbers;
  for (const SoundRecord& s : bench().sounds)
    if (s.frame == frame) numbers.push_back(s.number);
  return numbers;
}

std::vector<int> sounds_since(std::size_t first_record) {
  std::vector<int> numbers;
  for (std::size_t i = first_record; i < bench().sounds.size(); ++i) numbers.push_back(bench().sounds[i].number);
  return numbers;
}

uint32_t shown_pixel(int x, int y) {
  const Surface& shown = shown_frame();
  if (x < 0 || y < 0 || x >= shown.width || y >= shown.height) return 0;
  return shown.pixels[std::size_t(y) * shown.width + x];
}

// ---- start-up checks

int platform_init_mouse() { return 1; }
int platform_init_keyboard() { return service_ok(SERVICE_KEYBOARD); }
int platform_init_sprites() { return service_ok(SERVICE_SPRITES); }
int platform_init_sprites3d() { return service_ok(SERVICE_SPRITES3D); }
int platform_init_sound() { return service_ok(SERVICE_SOUND); }

// ---- window

void platform_open_window(int client_width, int client_height, const char* title) {
  HeadlessBench& b = bench();
  b.window_open = true;
  b.client_width = client_width;
  b.client_height = client_height;
  b.window_ops.push_back({WINDOW_OPEN, client_width, client_height, title ? title : ""});
}

void platform_open_screen(int width, int height) {
  if (bench().screen_fails) return;
  software_open_screen(width, height);
}

void platform_set_client_size(int width, int height) {
  bench().client_width = width;
  bench().client_height = height;
  bench().window_ops.push_back({WINDOW_SET_SIZE, width, height, ""});
}

void platform_move_window(int x, int y) {
  bench().window_x = x;
  bench().window_y = y;
  bench().window_ops.push_back({WINDOW_MOVE, x, y, ""});
}

void platform_set_fullscreen(int on) {
  bench().fullscreen = on != 0;
  bench().window_ops.push_back({WINDOW_FULLSCREEN, on != 0 ? 1 : 0, 0, ""});
}

int platform_fullscreen() { return bench().fullscreen ? 1 : 0; }

int platform_focus_lost() { return input_take_focus(bench().focus_lost ? 1 : 0); }

void platform_handle_event() {}

void platform_flip() {
  recording_frame_shown();
  log_frame_shown();
  HeadlessBench& b = bench();
  keep_shown_frame();  // only what changed is copied, and nothing until looked at when composing on demand
  b.flips += 1;
  b.snapshots_since_flip = 0;
}

// ---- text

void text_draw(int x, int y, int red, int green, int blue, const std::string& utf8_text) {
  bench().texts.push_back({bench().flips, x, y, red, green, blue, utf8_text});
  if (bench().draw_text) bench().draw_text(x, y, rgb(red, green, blue), utf8_text);
}

// ---- keyboard and mouse

void keyboard_snapshot() {
  HeadlessBench& b = bench();
  // A replay ends with its recording, however long a pause it holds.
  if (++b.snapshots_since_flip > STUCK_SNAPSHOTS && recording_mode() != RECORDING_REPLAY) throw HeadlessStuck{};
  const std::vector<int>& scripted = b.queued_keys.empty() ? b.keys_held : b.queued_keys.front();
  bool held[KEY_CODE_COUNT] = {};
  for (int code : scripted)
    if (code > 0 && code < KEY_CODE_COUNT) held[code] = true;
  if (!b.queued_keys.empty()) b.queued_keys.pop_front();
  input_take_keyboard(held, b.pad, b.tick);
}

void mouse_read() {
  HeadlessBench& b = bench();
  const int motion_x = b.pending_dx, motion_y = b.pending_dy;
  b.pending_dx = b.pending_dy = 0;
  input_take_mouse(motion_x, motion_y, b.button, b.pad);
}

// ---- sound

void sound_register_wav(int number, const unsigned char* data, std::size_t size) {
  if (readable_wave(data, size)) bench().registered_sounds.push_back(number);
}

void sound_stop_all() { bench().sound_stops += 1; }

void sound_play(int number) {
  HeadlessBench& b = bench();
  log_event("sound " + std::to_string(number));
  // Only registered numbers make a sound; the record keeps every request so tests see the game's asks.
  b.sounds.push_back({b.flips, number});
}

// ---- boxes, time, chance, the end

void platform_message_box(const char* title, const char* text) {
  recording_before_box();
  bench().boxes.push_back({title, text});
}

void platform_wait_ms(int milliseconds) {
  bench().waits.push_back(milliseconds);
  if (milliseconds > 0) bench().tick += milliseconds;
}

int platform_tick_count() { return recording_tick(bench().tick); }

std::string program_folder() { return recording_answer(bench().program_folder); }

std::string environment_value(const char* name) {
  const auto found = bench().environment.find(name ? name : "");
  return recording_answer(found == bench().environment.end() ? "" : found->second);
}

void platform_random_seed(int seed) { random_generator_seed(seed); }

int platform_random_number(int n) {
  HeadlessBench& b = bench();
  b.random_requests.push_back(n);
  if (!b.queued_random.empty()) {
    const int value = b.queued_random.front();
    b.queued_random.pop_front();
    if (value < 0 || value > n) {
      std::fprintf(stderr, "headless: queued random %d is outside 0..%d\n", value, n);
      throw HeadlessStuck{};
    }
    return value;
  }
  return random_generator_draw(n);
}

void platform_between_passes() {}

void platform_exit(int status) {
  recording_finish();
  close_all_files();
  throw HeadlessExit{status};
}
