// The one record of every game value. It is created zeroed before start-up and read and
// written directly by every part of the game; nothing else in shell/, level/, play/ or present/
// keeps state of its own across frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/catalogue.h"    // the built-in pictures' numbers
#include "level/brick_limits.h"  // the brick field's fixed numbers
#include "platform/keys.h"       // the key codes the snapshot is read by

// ---- Fixed numbers -----------------------------------------------------------------------------

constexpr int BACKDROP_IMAGE = 2000;  // picture number of the level's backdrop
constexpr int FRAME_DELAY_MAX = 50;   // slowest speed the keys reach, ms per frame
constexpr int BALL_SIZE = 32;
constexpr int BALL_CENTRE = 16;             // ball_x + 16, ball_y + 16 is the ball's centre
constexpr int MOVING_OBJECT_OPACITY = 200;  // balls, paddle, capsule, missile and atoms are drawn translucent
constexpr int BOTTOM_LIMIT = 10;
constexpr int ATOM_COUNT = 6;
constexpr int STAR_COUNT = 150;
constexpr int STAR_SPRITE_BASE = 1000;
constexpr int STAR_TABLE_ENTRIES = 502;  // the star tables hold entries 0..501; 1..STAR_COUNT are used
constexpr int PADDLE_LIFT = 50;          // the paddle's top edge sits this far above the field's bottom
constexpr int SMALL_PADDLE_WIDTH = 48;   // pixels, as drawn and contact-tested
constexpr int BIG_PADDLE_WIDTH = 96;

// Sprites made at start-up; each 3D sprite is the next number (the atom's is 22000).
constexpr int SPRITE_ATOM = 21000;
constexpr int SPRITE3D_ATOM = 22000;
constexpr int SPRITE_BALL = 21800;
constexpr int SPRITE3D_BALL = 21801;
constexpr int SPRITE_SMALL_PADDLE = 21803;
constexpr int SPRITE3D_SMALL_PADDLE = 21804;
constexpr int SPRITE_BIG_PADDLE = 21805;
constexpr int SPRITE3D_BIG_PADDLE = 21806;
constexpr int SPRITE_PIERCING_BALL = 21808;
constexpr int SPRITE3D_PIERCING_BALL = 21809;
constexpr int SPRITE_TITLE_BALL = 21810;
constexpr int SPRITE3D_TITLE_BALL = 21811;
constexpr int SPRITE_CAPSULE = 21832;
constexpr int SPRITE3D_CAPSULE = 21833;
constexpr int SPRITE_MISSILE = 21834;
constexpr int SPRITE3D_MISSILE = 21835;

// Where the next pass of the main loop starts.
enum LoopEntry : int32_t {
  LOOP_HEAD = 0,   // sample the button, then a play frame
  FRAME_TOP = 1,   // a play frame without a new button sample
  TITLE_LOOP = 2,  // one pass of the title screen's own loop
};

// restart_code: what begin_level is asked for.
enum RestartCode : int32_t {
  RESTART_NONE = 0,        // no restart: the pass goes on
  RESTART_SAME_LEVEL = 1,  // load the current level again (a lost ball, or play starting from the title)
  RESTART_NEXT_LEVEL = 2,  // the level is cleared: load the next one
};

// ball_kind: which ball is in play.
enum BallKind : int32_t {
  BALL_NORMAL = 0,
  BALL_PIERCING = 1,  // while the rouge capsule's bounces last
};

// capsule_kind: the falling capsule, by its colour.
enum CapsuleKind : int32_t {
  CAPSULE_NONE = 0,    // none falling
  CAPSULE_BLEU = 1,    // big paddle
  CAPSULE_JAUNE = 2,   // autopilot
  CAPSULE_ROSE = 3,    // slow mode
  CAPSULE_ROUGE = 4,   // piercing ball
  CAPSULE_OR = 5,      // free paddle
  CAPSULE_VIOLET = 6,  // missiles
};
constexpr int CAPSULE_KIND_COUNT = 6;

constexpr int SPEED_BOOST = 3;  // speed_boost once a level has more than SPEED_BOOST_BRICKS bricks

struct GameState {
  // ---- main loop
  int32_t restart_code;     // RestartCode: the request for begin_level
  int32_t title_shown;      // 1 once the first frame has branched to the title screen
  int32_t launch_latch;     // left button sampled at the loop head; non-zero = ball in play
  int32_t ball_held;        // 1 while the ball rests on the paddle (lags the latch by a frame)
  int32_t speed_boost;      // 0, or SPEED_BOOST from the first frame of a level with more than 50 bricks
  int32_t loop_entry;       // LoopEntry: where the next pass starts
  int32_t escape_was_held;  // the loop control saw Escape held at its last evaluation

  // ---- window and speed
  int32_t window_x, window_y;    // outer top-left the arrow keys give the window, desktop pixels
  int8_t frame_delay;            // ms waited after every play frame (from vitesse.txt)
  int32_t frame_delay_unsaved;   // 1 while the file lacks the player's last setting (its write failed)
  int8_t unsaved_frame_delay;    // that setting, ms: the reads give it back instead of the file's byte
  int32_t speed_write_reported;  // 1 once a failed write of the setting has been shown in a box

  // ---- where the game's files are (found once at start-up; "" = the current folder)
  std::string data_folder;  // the folder the levels are played from, ending in '/'
  std::string
      bundled_folder;  // the levels and backdrops that come with the game, ending in '/'; "" = not looked for yet
  std::string player_level_folder;                  // the player's own levels, played first; "" = none
  std::vector<std::string> unreadable_levels_told;  // the player's levels passed over, said once
  std::vector<std::string> refused_backdrops_told;  // backdrop names left aside (outside the level's folder), said once
  std::string settings_folder;                      // where vitesse.txt and reprise.txt are kept, ending in '/'
  int32_t files_installed;                          // 1 when the game plays from its installed data folder
  std::string level_set_folder;  // the set chosen with --levels, ending in '/'; "" = the bundled levels
  std::string level_set_record;  // that set's record file in the settings folder; "" = reprise.txt

  // ---- fullscreen and continuing
  int32_t fullscreen_key_was_held;  // F11 or Alt+Enter was held at the last display-key test
  int32_t continue_record;          // highest level reached in earlier runs, from reprise.txt; 0 = none
  int32_t continue_level;           // where C on the title starts: the record when above 1 with a file; 0 = no offer

  // ---- the sound switch
  int32_t sound_off;           // 1 while M has silenced the game (kept in son.txt)
  int32_t sound_key_was_held;  // M was held at the last sound-key test

  // ---- level
  int32_t level_number;                               // current level, from 1
  std::string level_file_name;                        // "nivoN.zor"
  int32_t window_open;                                // 1 once the first load has opened window and screen
  int32_t field_width, field_height;                  // play field, pixels
  int32_t brick_width, brick_height;                  // every brick sprite's size, pixels
  int32_t height_trim;                                // rows of the field below the screen
  int32_t grid_columns, grid_rows, grid_cells;        // cell records in the level file
  std::string backdrop_file_name;                     // picture drawn behind the level; empty = none
  int32_t brick_count;                                // bricks loaded, standing or parked
  int32_t indestructible_count;                       // type-7 bricks loaded
  int32_t remaining_bricks;                           // breakable bricks standing + indestructible_count
  std::vector<int32_t> brick_x, brick_y, brick_type;  // per brick, entries 0..grid_cells + 1
  int32_t brick_picture[BRICK_TYPE_COUNT + 1];        // picture handle per brick type 1..11 (0 unused)

  // ---- picture handles of the moving objects
  int32_t ball_picture;                                // PICTURE_BALL
  int32_t piercing_ball_picture;                       // PICTURE_PIERCING_BALL
  int32_t title_ball_picture;                          // PICTURE_TITLE_BALL
  int32_t spare_ball_picture;                          // PICTURE_SPARE_BALL, never painted
  int32_t small_paddle_picture;                        // PICTURE_SMALL_PADDLE
  int32_t big_paddle_picture;                          // PICTURE_BIG_PADDLE
  int32_t small_armed_paddle_picture;                  // PICTURE_SMALL_ARMED_PADDLE
  int32_t big_armed_paddle_picture;                    // PICTURE_BIG_ARMED_PADDLE
  int32_t missile_picture;                             // PICTURE_MISSILE
  int32_t capsule_picture[CAPSULE_KIND_COUNT + 1];     // per capsule kind, CAPSULE_BLEU..CAPSULE_VIOLET
  int32_t atom_picture[ATOM_FRAME_COUNT + 1];          // animation frames 1..15 (0 unused)
  int32_t atom_hit_picture[ATOM_HIT_STAGE_COUNT + 1];  // hit stages 1..5 (0 unused)

  // ---- paddle
  int32_t paddle_x;            // left edge the pointer drives, after clamping
  int32_t pointer_y;           // pointer y of this frame
  int32_t paddle_draw_x;       // left edge as drawn and contact-tested
  int32_t paddle_y;            // top edge as drawn
  int32_t paddle_width;        // SMALL_ or BIG_PADDLE_WIDTH as drawn last frame; 0 before the first play frame
  int32_t autopilot_trailing;  // one more frame under the ball after the autopilot ends

  // ---- ball
  int32_t ball_x, ball_y;    // top-left of the 32 x 32 ball sprite
  int32_t ball_dx;           // horizontal step, +-1..5, never 0
  int32_t ball_dy;           // vertical step, +-2
  int32_t ball_kind;         // BallKind
  int32_t piercing_bounces;  // paddle bounces left for the piercing ball
  int32_t ball_lost;         // 1 once the ball passed the bottom limit
  int32_t paddle_contact;    // this frame's ball-paddle contact

  // ---- brick hits
  int32_t brick_index;    // brick being tested
  int32_t brick_contact;  // contact with that brick

  // ---- capsule and power-ups
  int32_t capsule_kind;                                     // CapsuleKind: CAPSULE_NONE, or the falling one's
  int32_t capsule_x, capsule_y;                             // top-left of the capsule sprite
  int32_t capsule_caught;                                   // last catch test; non-zero = touching the paddle
  int32_t big_paddle_bounces;                               // paddle bounces left with the big paddle
  int32_t autopilot_bounces;                                // paddle bounces left on autopilot
  int32_t free_paddle_bounces;                              // paddle bounces left with free vertical movement
  int32_t slow_hits;                                        // breakable-brick contacts left in slow mode
  int32_t autopilot_chime_clock, autopilot_chime_done;      // 80-frame reminder cycle
  int32_t free_paddle_chime_clock, free_paddle_chime_done;  // 80-frame reminder cycle

  // ---- missile
  int32_t missiles_left;         // missiles left, the one in flight included; may go below 0
  int32_t missile_x, missile_y;  // top-left of the missile sprite
  int32_t missile_in_flight;     // 1 while a missile flies

  // ---- atoms (entries 0..6, 0..5 used)
  std::vector<int32_t> atom_x, atom_y, atom_active;
  std::vector<int32_t> atom_paddle_contact, atom_ball_contact, atom_missile_contact;
  int32_t atom_frame;  // animation frame 1..15
  int32_t atom_hits;   // ball contacts, 1..5 once counting began
  int32_t atom_step;   // sideways drift, +5 / -5, 0 before the first roll

  // ---- title screen
  int32_t title_ball_x, title_ball_y, title_ball_dx, title_ball_dy;

  // ---- stars (entries 0..501, 1..150 used)
  std::vector<int32_t> star_x, star_y, star_offset;
};

extern GameState game;

// Puts the record back to its program-start state: every number 0, every text empty, no tables.
void reset_game_state();
