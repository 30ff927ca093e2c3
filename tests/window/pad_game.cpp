// A whole game played with a gamepad in the real window: the game's own start-up and main loop run
// on the main thread with its command line (--record FILE), as pavolta's would, while a player on
// a second thread plugs SDL's virtual joystick in (it exists only inside the process that attaches
// it) and plays by watching the game's event log: Start on the title, the stick and the d-pad
// across the field, the south button to serve, the paddle kept aside until a ball is lost, then
// Back held until the game ends. Every wait is bounded: a player that waits in vain ends the
// process with status 3 and says what it waited for.
// With --motion FILE it prints what a recording says of the frames, the pointer and the button instead.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/recording/recording.h"
#include "shell/files/game_files.h"
#include "shell/main_loop.h"
#include "tests/support/window/virtual_pad.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int START_UP_SECONDS = 120;  // the game's start-up, the thanks box closed by the test around it
constexpr int TITLE_SECONDS = 10;      // for the title to give way to play after a press of Start
constexpr int SERVE_SECONDS = 10;      // for the served ball to make its first sound
constexpr int LOSS_SECONDS = 15;       // for the ball to be lost past a paddle kept at one side
constexpr int END_SECONDS = 60;        // for Back held to end the game
constexpr int FRAMES_SECONDS = 60;     // for the frames of a move across the field
constexpr int PRESS_MS = 150;

const char* event_log_path = "";
const char* go_file_path = "";

[[noreturn]] void give_up(const std::string& what) {
  std::fprintf(stderr, "pad player: %s\n", what.c_str());
  std::fflush(stderr);
  _exit(3);
}

void say(const std::string& what) { std::fprintf(stderr, "pad player: %s\n", what.c_str()); }

// until(SECONDS, TEST): asks TEST every 20 ms until it holds; false once SECONDS have gone by.
template <typename Test>
bool until(int seconds, Test test) {
  const Clock::time_point limit = Clock::now() + std::chrono::seconds(seconds);
  while (!test()) {
    if (Clock::now() >= limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void pause_ms(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The event log's lines, each "FRAMES EVENT"; the game flushes every line.
std::vector<std::string> event_lines() {
  std::vector<std::string> lines;
  std::ifstream log(event_log_path);
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

std::string event_of(const std::string& line) {
  const std::size_t space = line.find(' ');
  return space == std::string::npos ? "" : line.substr(space + 1);
}

// How many lines from `from` on have an event starting with `start`.
int count_events(const std::vector<std::string>& lines, std::size_t from, const char* start) {
  int count = 0;
  for (std::size_t i = from; i < lines.size(); ++i)
    if (event_of(lines[i]).rfind(start, 0) == 0) count += 1;
  return count;
}

// The frames shown so far, as the log's last line says: in play the wandering atoms draw every frame.
long long frames_shown() {
  const std::vector<std::string> lines = event_lines();
  if (lines.empty()) return 0;
  return std::atoll(lines.back().c_str());
}

// Level 1 is read at start-up, again when the title gives way to play, and again after every lost ball.
int level_loads() { return count_events(event_lines(), 0, "read nivo1.zor "); }

SDL_Joystick* pad = nullptr;

void plug_pad_in() {
  const int device_index = attach_virtual_pad();
  if (device_index < 0) give_up(std::string("the virtual pad was not attached: ") + SDL_GetError());
  pad = SDL_JoystickOpen(device_index);
  if (!pad) give_up(std::string("the virtual pad did not open: ") + SDL_GetError());
}

void hold(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0); }
void push_stick(int x) { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, Sint16(x)); }

void press(SDL_GameControllerButton button) {
  hold(button, true);
  pause_ms(PRESS_MS);
  hold(button, false);
}

// Start leaves the title: pressed again only while level 1 has not been read again ten seconds
// later, so that a press can never reach play (where Start is Space and would serve).
void leave_title() {
  const int loads = level_loads();
  for (int attempt = 0; attempt < 6; ++attempt) {
    press(SDL_CONTROLLER_BUTTON_START);
    if (until(TITLE_SECONDS, [&] { return level_loads() > loads; })) return;
  }
  give_up("Start did not leave the title");
}

void wait_frames(long long count, const char* what) {
  const long long until_frame = frames_shown() + count;
  if (!until(FRAMES_SECONDS, [&] { return frames_shown() >= until_frame; }))
    give_up(std::string("no frames of play while ") + what);
}

// With the ball on the paddle: the stick all the way right for long enough to reach the field's
// right side from its middle, the d-pad left from there to the left side, and the stick right
// again to about the middle.
void sweep() {
  push_stick(32767);
  wait_frames(60, "the stick pushed right");
  push_stick(0);
  hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  wait_frames(80, "the d-pad held left");
  hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  push_stick(32767);
  wait_frames(25, "the stick pushed right");
  push_stick(0);
}

// The south button serves; a ball on the paddle makes no sound, a served one soon does.
void serve() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::size_t from = event_lines().size();
    press(SDL_CONTROLLER_BUTTON_A);
    if (until(SERVE_SECONDS, [&] { return count_events(event_lines(), from, "sound ") > 0; })) return;
  }
  give_up("the south button did not serve the ball");
}

// The paddle kept at one side, the stick's then the d-pad's, until the ball falls past it.
void lose_ball() {
  const int loads = level_loads();
  for (int attempt = 0; attempt < 8; ++attempt) {
    const bool right = attempt % 2 == 0;
    push_stick(right ? 32767 : 0);
    hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT, !right);
    if (until(LOSS_SECONDS, [&] { return level_loads() > loads; })) {
      push_stick(0);
      hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
      return;
    }
  }
  give_up("no ball was lost past the paddle kept aside");
}

void play() {
  if (!until(START_UP_SECONDS, [] { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; }))
    give_up("the game never brought up its game controllers");
  plug_pad_in();
  say("pad plugged in");
  if (!until(START_UP_SECONDS, [] { return access(go_file_path, F_OK) == 0; }))
    give_up(std::string("nobody said to play (") + go_file_path + ")");
  leave_title();
  say("title left");
  sweep();
  serve();
  say("ball served");
  lose_ball();
  say("ball lost");
  // Back held until the game ends; from here on the player leaves SDL alone, which shuts down.
  hold(SDL_CONTROLLER_BUTTON_BACK, true);
  pause_ms(END_SECONDS * 1000);
  give_up("Back held did not end the game");
}

// What a recording says: the frames shown, the mouse readings, how many of them with the button
// down, and how far the pointer went either way.
int print_motion(const char* path) {
  std::string bytes, refusal;
  std::size_t position = 0;
  RecordingHeader header;
  if (!read_recording_file(path, bytes, refusal) || !decode_header(bytes, position, header, refusal)) {
    std::fprintf(stderr, "%s: %s\n", path, refusal.c_str());
    return 1;
  }
  int frames = 0, readings = 0, button_down = 0, x = 0, lowest = INT_MAX, highest = INT_MIN;
  Record record;
  DecodeResult result;
  while ((result = decode_record(bytes, position, record)) == DECODE_OK) {
    frames += record.tag == TAG_FRAME ? 1 : 0;
    if (record.tag != TAG_MOUSE) continue;
    readings += 1;
    button_down += record.mouse_button ? 1 : 0;
    x += record.mouse_dx;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
  }
  if (result != DECODE_END) {
    std::fprintf(stderr, "%s: the recording is cut or damaged\n", path);
    return 1;
  }
  std::printf("frames %d readings %d button %d x %d %d\n", frames, readings, button_down, readings ? lowest : 0,
              readings ? highest : 0);
  return 0;
}

}  // namespace

int main(int argument_count, char** arguments) {
  if (argument_count == 3 && std::strcmp(arguments[1], "--motion") == 0) return print_motion(arguments[2]);
  const char* log = std::getenv("PAVOLTA_EVENT_LOG");
  const char* go = std::getenv("PAD_PLAYER_GO");
  if (!log || !*log || !go || !*go) {
    std::fprintf(stderr, "usage: PAVOLTA_EVENT_LOG=LOG PAD_PLAYER_GO=FILE %s --record RECORDING\n", arguments[0]);
    return 2;
  }
  event_log_path = log;
  go_file_path = go;
  // The game's window may not hold the keyboard focus in a display without a window manager: the
  // pad's buttons and stick count all the same.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  answer_command_line(argument_count, arguments);
  std::thread(play).detach();
  run_game();
}
