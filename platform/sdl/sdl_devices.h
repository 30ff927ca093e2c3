// What the SDL device files share: the window and how the back buffer reaches it (its own surface,
// or a renderer and texture when the player asks for one), its focus, and the hooks each device
// offers to the others (event intake, giving back at exit).
// Only platform/sdl includes this header.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/input/steering.h"
#include "platform/keys.h"

struct Surface;

struct SdlDevices {
  bool video_ready = false;  // SDL video and events are up on a real display
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;            // only when SDL_RENDER_DRIVER asks for one
  SDL_Texture* texture = nullptr;              // streaming copy of the back buffer for that renderer
  SDL_Surface* back_buffer_view = nullptr;     // the back buffer's pixels as an SDL surface, no copy
  SDL_Surface* last_window_surface = nullptr;  // the window surface the last flip drew into
  int last_surface_width = 0, last_surface_height = 0;
  bool window_changed = true;          // resized, uncovered or fullscreen changed: bars and all go out again
  int windowed_x = 0, windowed_y = 0;  // frame corner and client size given back when fullscreen ends
  int windowed_width = 0, windowed_height = 0;
  bool frame_place_due = false;     // back from fullscreen, the frame not seen back yet
  Uint64 frame_place_deadline = 0;  // SDL ticks after which no frame is waited for
  bool focus_seen = false;          // the window has had the keyboard focus at least once
  bool focused = false;             // it has it now
  Uint64 focus_settles_at = 0;      // SDL ticks until which a loss of the focus may be the game's own doing
  bool repaint_due = false;         // uncovered or resized since the window last got a picture
  bool flipping = false;            // a flip is taking the events: its own picture follows

  // A replay's viewer in the window (platform/viewer): it takes the player's keys and mouse
  // before the game's devices see them, draws over the picture shown, and sets the pace.
  bool (*viewer_event)(const SDL_Event& event) = nullptr;  // true: the event was the viewer's
  void (*viewer_overlay)(Surface& picture) = nullptr;      // draws over a copy of the frame shown
  bool pointer_for_viewer = false;                         // the system pointer stays free for the timeline
  double replay_speed = 1;                                 // times the recorded pace
  void (*between_passes)() = nullptr;                      // the viewer's turn between two passes
  void (*exit_while_hidden)() = nullptr;                   // throws: the game's end met in the viewer's unseen passes
};

SdlDevices& sdl_devices();

// SDL video and events on a real display (not an offscreen or dummy driver); true once up.
bool bring_up_video();
// Empties SDL's event queue into the keyboard and mouse records; a window uncovered or resized gets
// the last frame again at once, so it stays whole while the game is paused or shows a box.
void take_pending_events();
// Back from fullscreen, puts the frame where it was once the window manager has given it back.
void settle_frame_place();
// Asks the window manager for a title bar, close button and sizing border, without minimise or maximise.
void ask_for_move_resize_close(SDL_Window* window);
// Frees the window, its renderer or surface view.
void close_video();
// Shows the whole back buffer in the window as a flip does, without a frame's count or pace; it is
// then the last frame shown.
void present_back_buffer();
// Where the back buffer is shown in the window, in window pixels.
SDL_Rect picture_in_window();
// What the level editor reads of an event: the pointer's place, both buttons, the wheel, key presses, the close button.
void take_desktop_event(const SDL_Event& event);
// The last frame shown in the window (black before the first), at the back buffer's size.
const Surface& last_frame_shown();
// Shows the last frame shown again, at the window's current size (black before the first).
void repaint_last_frame();
// Shows this frame (the back buffer's size) as the last frame shown, with the viewer's drawings over it.
void show_viewer_frame(const Surface& frame);
// Leaves relative mouse mode: the system pointer shows and moves freely again.
void give_back_pointer();
// The game-controller layer, once; the pads plugged in then arrive as events, like later ones.
void bring_up_pads();
// A pad plugged in or out, a button pressed.
void take_pad_event(const SDL_Event& event);
// Whether a pad is open, whose state every reading takes afresh.
bool pads_open();
// Every pad together as a keyboard snapshot takes them, and as a mouse reading takes them; a
// button pressed and let go since the last such reading counts as held.
PadReading pads_at_snapshot();
PadReading pads_at_mouse_reading();
// Stops every voice, frees the sounds and closes the sound output.
void close_sound();
// Writes out the flip times gathered for PAVOLTA_FRAME_LOG, if asked for.
void close_frame_log();

// SDL's box over `window` from a thread of its own while the window is kept whole; SDL's answer (0 once closed).
int show_box_keeping_window(const char* title, const char* text, SDL_Window* window);

// What Linux, Windows and the browser do differently (desktop_services.cpp here, platform/windows and platform/web
// there; desktop_window.cpp is the two desktops' own; the font is text_lines.h's default_font_file).
// A modal box with one OK button over the game window; returns once it is closed, false when none can be shown.
bool show_system_box(const char* title, const char* text);
// The window's surface brought to the screen: the `count` places `changed`, or all of it (nullptr).
void show_window_surface(SDL_Window* window, SDL_Surface* surface, const SDL_Rect* changed, int count);
// After every present: sleeps until the monotonic clock reaches this time (in nanoseconds), without
// waiting busily; a time already passed returns at once.
void sleep_until(long long monotonic_ns);
// In a replay, once its frame of this number (counted from 1) is in the window: when it is the
// frame asked for (PAVOLTA_HOLD_FRAME on the desktop, Module.pavoltaHoldFrame in the page), holds
// it there until the replay is let go on; any other frame returns at once.
void hold_replayed_frame(long long frame);
// What the browser's replay tells the page beside its figures, as the desktop's replay tool
// prints them: every sound asked for and every box; nothing on the desktop.
void note_sound_asked(int number);
void note_box_shown(const char* title, const char* text);
// The replay viewer's side of the page: a replay the viewer keeps out of the way of, shown as the
// game shows it (held for a screenshot with PAVOLTA_HOLD_FRAME; in the page also one its checks
// compare with the replay tool, or whose frame they hold); what the viewer says of the file a
// game taken over is recorded into (on the desktop the file itself; in the page the download it
// becomes); and where the viewer stands after each of its turns, which the page's buttons show
// (nothing on the desktop).
bool replay_viewer_stays_away();
std::string take_over_told(const std::string& file);
struct ViewerNote {
  long long frame = 0, last_frame = 0;
  bool paused = false, hand = false, help = false, taken_over = false;
  const char* speed = "";
};
void note_viewer_state(const ViewerNote& note);
// Whether the window shows the picture fullscreen, letterboxed: on the desktop once SDL has made
// it so; in the page only once the browser really is fullscreen, which it may refuse.
bool window_shows_fullscreen(SDL_Window* window);
