// The replay viewer in the window, and in the page (whose buttons press its keys): during
// `pavolta --replay` the player's keys, mouse and fingers drive it, never the game. It pauses,
// steps a frame either way, plays at 1/4 to 8 times the recorded pace, goes back to the start,
// seeks with a click or a drag on the timeline along the bottom (each level's start and each lost
// ball marked), shows what the recording holds for the frame (the hand) and its own help, and
// hands the game to the player. Everything it draws goes over a copy of the frame shown, never
// into the game's back buffer.
#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/sdl/text_lines.h"
#include "platform/software/software.h"
#include "platform/viewer/replay_seek.h"

namespace {

constexpr double SPEEDS[] = {0.25, 0.5, 1, 2, 4, 8};
constexpr const char* SPEED_NAMES[] = {"x1/4", "x1/2", "x1", "x2", "x4", "x8"};
constexpr int NORMAL_SPEED = 2;
constexpr int TIMELINE_HEIGHT = 26;  // picture pixels along the bottom, text line included
constexpr int TIMELINE_MARGIN = 6;
constexpr Uint32 DRAWINGS_LINGER_MS = 2500;
constexpr Uint32 STEP_BACK_HOLD_MS = 300;

// The viewer's help: a key, and what it does.
const char* const HELP_LINES[][2] = {
    {"Lecture d'une partie enregistrée", ""},
    {"K ou Pause", "pause, et la lecture reprend"},
    {", (virgule)", "une image en arrière ; tenue, la partie à l'envers"},
    {". (point)", "une image en avant"},
    {"[ ou -, ] ou +", "plus lent, plus vite : 1/4, 1/2, 1, 2, 4, 8 fois"},
    {"Origine", "retour au début"},
    {"clic sur la frise", "va à cette image (glisser : la suit)"},
    {"H", "la main : ce que la partie garde de l'image"},
    {"T", "à vous de jouer, depuis cette image, enregistré"},
    {"F1", "cette aide"},
    {"Échap", "fin de la lecture"},
};

struct WindowViewer {
  bool wanted = false;  // a replay in the window, not held for a screenshot
  bool started = false;
  bool taken_over = false;
  ReplayMap map;
  bool paused = false;
  int speed = NORMAL_SPEED;
  bool help = false;
  bool hand = false;
  bool back_held = false;
  Uint32 back_held_since = 0;  // a tap steps once; held past STEP_BACK_HOLD_MS the game plays backwards
  long long frame_wanted = 0;  // a step forward runs passes until this frame is shown
  bool dragging = false;
  long long seek_to = 0;  // asked for by the timeline, 0 for none
  bool home = false, step_back = false, step_forward = false, take_over = false, quit = false;
  bool redraw = false;
  // A replay nobody touches looks and ends as it always did: the drawings come with the pointer's
  // motion, a key or a pause and go after a moment of play, and the replay ends at its end unless
  // a key or the timeline was used.
  bool used = false;
  Uint32 drawings_until = 0;
  std::string told;  // a line the viewer says on screen (the take-over's file)
  Surface shown;
};

WindowViewer viewer;

// ---- the timeline's geometry, in picture pixels

int timeline_left() { return TIMELINE_MARGIN; }
int timeline_width(int picture_width) { return std::max(1, picture_width - 2 * TIMELINE_MARGIN); }

long long frame_at(int picture_x, int picture_width) {
  const double along = double(picture_x - timeline_left()) / double(timeline_width(picture_width));
  return std::clamp((long long)(along * double(viewer.map.last_frame)) + 1, 1LL, std::max(1LL, viewer.map.last_frame));
}

int x_of(long long frame, int picture_width) {
  const long long last = std::max(1LL, viewer.map.last_frame);
  return timeline_left() +
         int(double(frame - 1) / double(std::max(1LL, last - 1)) * (timeline_width(picture_width) - 1));
}

// A window point in picture pixels; false outside the picture.
bool to_picture(int window_x, int window_y, int& x, int& y) {
  const SDL_Rect shown = picture_in_window();
  const Surface& screen = last_frame_shown();
  if (shown.w <= 0 || shown.h <= 0 || screen.width == 0) return false;
  x = int((long long)(window_x - shown.x) * screen.width / shown.w);
  y = int((long long)(window_y - shown.y) * screen.height / shown.h);
  return x >= 0 && y >= 0 && x < screen.width && y < screen.height;
}

bool on_timeline(int y, int picture_height) { return y >= picture_height - TIMELINE_HEIGHT; }

// ---- the viewer's keys and mouse

bool is_key(const SDL_Keysym& key, SDL_Keycode code, SDL_Scancode place) {
  return key.sym == code || key.scancode == place;
}

bool take_viewer_event(const SDL_Event& event) {
  WindowViewer& v = viewer;
  if (v.taken_over) return false;
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
    const SDL_Keysym& key = event.key.keysym;
    const bool down = event.type == SDL_KEYDOWN;
    if (key.sym == SDLK_ESCAPE) {
      if (down) v.quit = true;
      return true;
    }
    if (is_key(key, SDLK_COMMA, SDL_SCANCODE_COMMA)) {
      if (down && !event.key.repeat) {
        v.step_back = true;
        v.back_held_since = SDL_GetTicks();
      }
      v.back_held = down;
      v.used = true;
      return true;
    }
    if (!down) return true;
    v.used = true;
    v.drawings_until = SDL_GetTicks() + DRAWINGS_LINGER_MS;
    if (event.key.repeat) {
      if (is_key(key, SDLK_PERIOD, SDL_SCANCODE_PERIOD)) v.step_forward = true;
      return true;
    }
    if (key.sym == SDLK_k || key.sym == SDLK_PAUSE) {
      v.paused = !v.paused;
    } else if (is_key(key, SDLK_PERIOD, SDL_SCANCODE_PERIOD)) {
      v.step_forward = true;
    } else if (is_key(key, SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET) || key.sym == SDLK_MINUS ||
               key.sym == SDLK_KP_MINUS) {
      v.speed = std::max(0, v.speed - 1);
    } else if (is_key(key, SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET) || key.sym == SDLK_PLUS ||
               key.sym == SDLK_EQUALS || key.sym == SDLK_KP_PLUS) {
      v.speed = std::min(int(std::size(SPEEDS)) - 1, v.speed + 1);
    } else if (key.sym == SDLK_HOME) {
      v.home = true;
    } else if (key.sym == SDLK_F1) {
      v.help = !v.help;
    } else if (key.sym == SDLK_h) {
      v.hand = !v.hand;
    } else if (key.sym == SDLK_t) {
      v.take_over = true;
    }
    v.redraw = true;
    return true;  // no other key reaches the replayed game, which reads the recording's
  }
  // A finger on a touch screen (the page's) works the timeline as the mouse's left button does.
  const bool finger = event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP;
  if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONUP || finger) {
    int window_x = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
    int window_y = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
    if (finger) {
      int width = 0, height = 0;
      if (SDL_Window* window = sdl_devices().window) SDL_GetWindowSize(window, &width, &height);
      window_x = int(event.tfinger.x * float(width));
      window_y = int(event.tfinger.y * float(height));
    }
    const bool down = finger ? event.type == SDL_FINGERDOWN
                             : event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT;
    const bool up =
        finger ? event.type == SDL_FINGERUP : event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT;
    int x = 0, y = 0;
    const bool inside = to_picture(window_x, window_y, x, y);
    const Surface& screen = last_frame_shown();
    // A replay left alone is shown as the game showed it: the pointer that merely lies over the
    // window (the window opened under it) draws nothing; a click, or motion once the viewer has
    // been used, brings the timeline.
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN) v.used = true;
    if (v.used) v.drawings_until = SDL_GetTicks() + DRAWINGS_LINGER_MS;
    if (down && inside && on_timeline(y, screen.height)) v.dragging = v.used = true;
    if (up) v.dragging = false;
    if (v.dragging && !up && screen.width > 0) v.seek_to = frame_at(std::clamp(x, 0, screen.width - 1), screen.width);
    return true;
  }
  return false;
}

// ---- drawing over the picture

void fill(Surface& s, int x, int y, int width, int height, uint32_t colour, int opacity) {
  const int left = std::max(0, x), top = std::max(0, y);
  const int right = std::min(s.width, x + width), bottom = std::min(s.height, y + height);
  for (int row = top; row < bottom; ++row)
    for (int col = left; col < right; ++col) {
      uint32_t& p = s.pixels[std::size_t(row) * s.width + col];
      p = opacity >= 255 ? colour : blend_pixel(colour, p, uint32_t(opacity));
    }
}

void draw_timeline(Surface& s) {
  const WindowViewer& v = viewer;
  const int top = s.height - TIMELINE_HEIGHT;
  fill(s, 0, top, s.width, TIMELINE_HEIGHT, rgb(0, 0, 0), 170);
  const int bar_y = top + 18, bar_height = 4;
  const long long now = replay_frame();
  fill(s, timeline_left(), bar_y, timeline_width(s.width), bar_height, rgb(90, 90, 110), 255);
  fill(s, timeline_left(), bar_y, x_of(now, s.width) - timeline_left() + 1, bar_height, rgb(80, 160, 255), 255);
  for (const ReplayMark& start : v.map.level_starts)
    fill(s, x_of(start.frame, s.width), bar_y - 4, 2, bar_height + 6, rgb(255, 220, 60), 255);
  for (const ReplayMark& lost : v.map.lost_balls)
    fill(s, x_of(lost.frame, s.width), bar_y - 2, 2, bar_height + 4, rgb(255, 60, 60), 255);
  fill(s, x_of(now, s.width) - 1, bar_y - 5, 3, bar_height + 8, rgb(255, 255, 255), 255);
  const std::string state = std::string(v.paused ? "pause" : "lecture") + "  " + SPEED_NAMES[v.speed] + "  image " +
                            std::to_string(now) + " / " + std::to_string(v.map.last_frame) +
                            (now >= v.map.last_frame ? "  (fin)" : "") + "   F1 : aide";
  draw_text_line_on(s, timeline_left(), top + 1, rgb(230, 230, 230), state);
}

std::string key_name(int code) {
  static const std::pair<int, const char*> NAMES[] = {{KEY_ESCAPE, "Échap"},
                                                      {KEY_SPACE, "Espace"},
                                                      {KEY_P, "P"},
                                                      {KEY_C, "C"},
                                                      {KEY_M, "M"},
                                                      {KEY_STEER_LEFT, "Q"},
                                                      {KEY_STEER_RIGHT, "D"},
                                                      {KEY_ENTER, "Entrée"},
                                                      {KEY_ALT, "Alt"},
                                                      {KEY_F11, "F11"},
                                                      {KEY_UP, "haut"},
                                                      {KEY_DOWN, "bas"},
                                                      {KEY_LEFT, "gauche"},
                                                      {KEY_RIGHT, "droite"},
                                                      {KEY_PAGE_UP, "Page préc."},
                                                      {KEY_PAGE_DOWN, "Page suiv."},
                                                      {KEY_0, "0"},
                                                      {KEY_1, "1"},
                                                      {KEY_2, "2"},
                                                      {KEY_3, "3"},
                                                      {KEY_PAD_0, "pavé 0"},
                                                      {KEY_PAD_1, "pavé 1"},
                                                      {KEY_PAD_2, "pavé 2"},
                                                      {KEY_PAD_3, "pavé 3"},
                                                      {KEY_SHIFT_LEFT, "Maj"},
                                                      {KEY_SHIFT_RIGHT, "Maj"},
                                                      {KEY_ALT_GR, "AltGr"},
                                                      {KEY_TAB, "Tab"}};
  for (const auto& [key, name] : NAMES)
    if (key == code) return name;
  return "touche " + std::to_string(code);
}

// Beside the picture's top right: the keys held, the pointer's motion as an arrow and the button.
void draw_hand(Surface& s) {
  const ReplayHand hand = replay_hand();
  const int width = 150, height = 92, x = s.width - width - 6, y = 6;
  fill(s, x, y, width, height, rgb(0, 0, 0), 190);
  draw_text_line_on(s, x + 6, y + 2, rgb(255, 220, 60), "La main");
  // The motion, scaled so a small move still shows, from the middle of a small square.
  const int centre_x = x + 30, centre_y = y + 50;
  fill(s, centre_x - 22, centre_y - 22, 45, 45, rgb(60, 60, 80), 255);
  const int reach_x = std::clamp(hand.motion_x * 2, -21, 21), reach_y = std::clamp(hand.motion_y * 2, -21, 21);
  const int steps = std::max({std::abs(reach_x), std::abs(reach_y), 1});
  for (int i = 0; i <= steps; ++i)
    fill(s, centre_x + reach_x * i / steps - 1, centre_y + reach_y * i / steps - 1, 3, 3, rgb(80, 200, 255), 255);
  fill(s, centre_x + reach_x - 2, centre_y + reach_y - 2, 5, 5, rgb(255, 255, 255), 255);
  draw_text_line_on(s, x + 58, y + 22, rgb(230, 230, 230),
                    "x " + std::to_string(hand.motion_x) + "  y " + std::to_string(hand.motion_y));
  fill(s, x + 58, y + 42, 14, 14, hand.button ? rgb(255, 80, 60) : rgb(60, 60, 80), 255);
  draw_text_line_on(s, x + 76, y + 40, rgb(230, 230, 230), hand.button ? "bouton" : "relâché");
  std::string held;
  for (int code = 1; code < KEY_CODE_COUNT; ++code)
    if (hand.keys[code]) held += (held.empty() ? "" : ", ") + key_name(code);
  draw_text_line_on(s, x + 6, y + 74, rgb(230, 230, 230), held.empty() ? "aucune touche" : held);
}

void draw_help(Surface& s) {
  const int line = 15, width = std::min(s.width - 20, 480), height = line * int(std::size(HELP_LINES)) + 12;
  const int x = (s.width - width) / 2, y = std::max(4, (s.height - TIMELINE_HEIGHT - height) / 2);
  fill(s, x, y, width, height, rgb(20, 20, 50), 220);
  for (std::size_t i = 0; i < std::size(HELP_LINES); ++i) {
    draw_text_line_on(s, x + 10, y + 6 + line * int(i), i == 0 ? rgb(255, 220, 60) : rgb(160, 210, 255),
                      HELP_LINES[i][0]);
    draw_text_line_on(s, x + 150, y + 6 + line * int(i), rgb(235, 235, 235), HELP_LINES[i][1]);
  }
}

void draw_viewer_over(Surface& picture);
void draw_told(Surface& picture);

bool drawings_shown() {
  const WindowViewer& v = viewer;
  // Shown while the last use of the pointer lingers: its deadline is still ahead.
  return !v.taken_over && (v.paused || v.help || v.hand || v.dragging || !v.told.empty() ||
                           SDL_TICKS_PASSED(v.drawings_until, SDL_GetTicks()));
}

// The drawings come and go with the next picture shown; a whole one goes out when they change.
void update_drawings() {
  SdlDevices& d = sdl_devices();
  const bool shown = drawings_shown();
  if (shown != (d.viewer_overlay != nullptr)) d.window_changed = true;
  if (shown && !d.viewer_overlay) viewer.redraw = true;
  if (!shown && d.viewer_overlay) viewer.redraw = true;
  d.viewer_overlay = shown ? draw_viewer_over : nullptr;
}

void draw_viewer_over(Surface& picture) {
  if (picture.width == 0) return;
  draw_timeline(picture);
  if (viewer.hand) draw_hand(picture);
  if (viewer.help) draw_help(picture);
  if (!viewer.told.empty()) draw_told(picture);
}

// After a take-over, for a moment: where the game is being recorded.
void draw_told(Surface& picture) {
  fill(picture, 0, 0, picture.width, 20, rgb(0, 0, 0), 170);
  draw_text_line_on(picture, 8, 3, rgb(255, 220, 60), viewer.told);
}

// ---- what the viewer does between passes

void show(long long target) {
  replay_seek(viewer.map, target, viewer.shown, COMPOSE_EVERY_FRAME);
  show_viewer_frame(viewer.shown);
}

// The take-over's file: the one --record named, else one beside the working folder's that is not there yet.
std::string take_over_name() {
  if (!replay_take_over_file().empty()) return replay_take_over_file();
  for (int n = 1;; ++n) {
    const std::string name = "partie-reprise-" + std::to_string(n) + ".pavrec";
    struct stat info;
    if (stat(name.c_str(), &info) != 0) return name;
  }
}

void take_over() {
  WindowViewer& v = viewer;
  const std::string name = take_over_name();
  std::string error;
  if (!replay_take_over(name.c_str(), error)) {
    v.told = "pas de reprise : " + error;
    std::fprintf(stderr, "pavolta: %s\n", error.c_str());
    return;
  }
  v.taken_over = true;
  v.told = take_over_told(name);
  v.drawings_until = SDL_GetTicks() + 2 * DRAWINGS_LINGER_MS;
  SdlDevices& d = sdl_devices();
  d.pointer_for_viewer = false;
  d.replay_speed = 1;
  d.viewer_overlay = draw_told;
  d.viewer_event = nullptr;
  std::printf("pavolta: à vous de jouer depuis l'image %lld ; la partie est enregistrée dans %s\n", replay_frame(),
              name.c_str());
  std::fflush(stdout);
  d.window_changed = true;
}

void start_viewer() {
  WindowViewer& v = viewer;
  v.started = true;
  replay_map_make(v.map);
  SdlDevices& d = sdl_devices();
  d.viewer_event = take_viewer_event;
  d.pointer_for_viewer = true;
  give_back_pointer();
}

// Where the viewer stands, for the page around the game.
void tell_state() {
  const WindowViewer& v = viewer;
  ViewerNote note;
  note.frame = replay_frame();
  note.last_frame = v.map.last_frame;
  note.paused = v.paused;
  note.hand = v.hand;
  note.help = v.help;
  note.taken_over = v.taken_over;
  note.speed = SPEED_NAMES[v.speed];
  note_viewer_state(note);
}

void viewer_between_passes() {
  WindowViewer& v = viewer;
  if (!v.started) {
    v.wanted = recording_mode() == RECORDING_REPLAY && sdl_devices().window && !replay_viewer_stays_away();
    if (!v.wanted) {
      v.started = true;
      return;
    }
    start_viewer();
  }
  if (!v.wanted) return;
  SdlDevices& d = sdl_devices();
  if (v.taken_over) {
    if (d.viewer_overlay && SDL_TICKS_PASSED(SDL_GetTicks(), v.drawings_until)) {
      d.viewer_overlay = nullptr;
      d.window_changed = true;
    }
    return;
  }
  if (replay_frame() < v.frame_wanted) return;  // a step forward is still on its way to its frame
  v.frame_wanted = 0;
  for (;;) {
    take_pending_events();
    update_drawings();
    tell_state();  // each frame a seek or the game played backwards has shown included
    d.replay_speed = SPEEDS[v.speed];
    if (v.quit) platform_exit(0);
    if (v.take_over) {
      v.take_over = false;
      take_over();
      tell_state();
      if (v.taken_over) return;
    }
    const long long now = replay_frame();
    if (v.seek_to > 0) {
      const long long target = v.seek_to;
      v.seek_to = 0;
      if (target != now) show(target);
      continue;
    }
    if (v.home) {
      v.home = false;
      show(1);
      continue;
    }
    const bool backwards = v.back_held && SDL_TICKS_PASSED(SDL_GetTicks(), v.back_held_since + STEP_BACK_HOLD_MS);
    if (v.step_back || backwards) {
      v.step_back = false;
      v.paused = true;
      if (now > 1) show(now - 1);
      // Held, it plays backwards at the chosen pace.
      if (backwards) SDL_Delay(Uint32(1000.0 / 60.0 / SPEEDS[v.speed]));
      continue;
    }
    if (v.step_forward) {
      v.step_forward = false;
      v.paused = true;
      if (now < v.map.last_frame) {
        v.frame_wanted = now + 1;
        tell_state();
        return;
      }
    }
    // At the end of the recording the last frame stays, for a viewer who has used the viewer.
    if (now >= v.map.last_frame && v.used) v.paused = true;
    update_drawings();
    tell_state();
    if (!v.paused) return;
    if (v.redraw || d.repaint_due) {
      v.redraw = false;
      repaint_last_frame();
    }
    SDL_Delay(10);
  }
}

// Linked into the game's program, the viewer takes its turn between passes from the start.
struct HiddenPassesEnded {};

[[noreturn]] void end_hidden_passes() { throw HiddenPassesEnded{}; }

const bool viewer_hooked = [] {
  sdl_devices().between_passes = viewer_between_passes;
  sdl_devices().exit_while_hidden = end_hidden_passes;
  return true;
}();

}  // namespace
