// The headless twin's bench controls: what a test scripts (keys, mouse, button, random draws,
// failing services) and what it reads back (sounds, boxes, window operations, waits, flips,
// texts, the last shown frame). The game itself never includes this header.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/input/steering.h"
#include "platform/software/software.h"

// Thrown by platform_exit in the headless twin, so the harness gets control back.
struct HeadlessExit {
  int status;
};

// Thrown when the game waits on input the script will never give (a pause without a Space release).
struct HeadlessStuck {};

enum HeadlessService { SERVICE_KEYBOARD, SERVICE_SPRITES, SERVICE_SPRITES3D, SERVICE_SOUND, SERVICE_COUNT };

struct SoundRecord {
  int frame;  // flips shown before it was played
  int number;
};

struct BoxRecord {
  std::string title, text;
};

enum WindowOpKind { WINDOW_OPEN, WINDOW_SET_SIZE, WINDOW_MOVE, WINDOW_FULLSCREEN };

struct WindowOp {
  WindowOpKind kind;
  int a, b;           // open / set size: client width and height; move: x and y; fullscreen: on, 0
  std::string title;  // open only
};

struct TextRecord {
  int frame;
  int x, y;
  int red, green, blue;
  std::string text;
};

struct HeadlessBench {
  // ---- script
  bool service_fails[SERVICE_COUNT] = {};
  bool screen_fails = false;                       // the window opens but no screen inside it
  std::vector<int> keys_held;                      // held at every snapshot unless one is queued
  std::deque<std::vector<int>> queued_keys;        // each snapshot takes the next of these first
  int pending_dx = 0, pending_dy = 0;              // motion delivered at the next mouse reading
  int button = 0;                                  // left button as the next readings see it
  bool focus_lost = false;                         // the window has lost the keyboard focus it had
  PadReading pad;                                  // the gamepads, as every reading sees them
  std::deque<int> queued_random;                   // raw answers of platform_random_number, then the generator
  std::string program_folder;                      // where the program pretends to live ("" = unknown)
  std::map<std::string, std::string> environment;  // the variables the program sees
  std::string clipboard;                           // the desktop's clipboard, both ways
  // Draws each text on the back buffer too, as a window would (the replay tool's, writing a frame
  // out); without it texts are only recorded.
  void (*draw_text)(int x, int y, uint32_t colour, const std::string& utf8_text) = nullptr;

  // ---- record
  std::vector<SoundRecord> sounds;
  std::vector<BoxRecord> boxes;
  std::vector<WindowOp> window_ops;
  std::vector<int> waits;
  std::vector<int> random_requests;  // the n of every platform_random_number(n), in order
  std::vector<TextRecord> texts;
  int flips = 0;
  int sound_stops = 0;  // calls of sound_stop_all
  int snapshots_since_flip = 0;
  int tick = 0;  // fake clock, advanced by waits

  // ---- state of the fake devices
  bool window_open = false;
  int client_width = 0, client_height = 0;
  int window_x = 0, window_y = 0;
  bool fullscreen = false;
  std::vector<int> registered_sounds;  // numbers with a readable WAVE image
};

// The bench of the running test.
HeadlessBench& bench();
// A fresh platform: no sprites, pictures, sounds or window; empty script and records.
void headless_reset();

// ---- helpers a test reads well with
// The sounds played while `frame` flips had been shown.
std::vector<int> sounds_in_frame(int frame);
// The sounds recorded from this index of bench().sounds on.
std::vector<int> sounds_since(std::size_t first_record);
// A pixel of the last shown frame (0x00RRGGBB), 0 outside it.
uint32_t shown_pixel(int x, int y);
