// Presentation: built-in pictures and sounds, sound effects, the starfield, the title screen and
// the status line.
#pragma once

// ---- sound numbers, by the event that plays them; 7 and 8 are registered and never played
constexpr int SOUND_PADDLE_BOUNCE = 1;  // every paddle bounce, as its last step
constexpr int SOUND_PIERCE = 2;         // each side test of the piercing ball at a breakable brick
constexpr int SOUND_BALL_LOST = 2;
constexpr int SOUND_BRICK_GONE = 3;  // by the ball or by a missile
constexpr int SOUND_PADDLE_END = 4;  // a bounce near one of the paddle's ends
constexpr int SOUND_CATCH_VIOLET = 4;
constexpr int SOUND_BIG_PADDLE_END = 5;
constexpr int SOUND_CATCH_BLEU = 6;
constexpr int SOUND_INDESTRUCTIBLE = 9;
constexpr int SOUND_CATCH_ROSE = 10;
constexpr int SOUND_AUTOPILOT_LAST = 11;  // one paddle bounce left
constexpr int SOUND_WALL = 12;            // left wall, top, right wall; the title ball at any edge
constexpr int SOUND_CATCH_JAUNE = 13;
constexpr int SOUND_AUTOPILOT_CHIME = 13;
constexpr int SOUND_MISSILE_SPENT = 14;
constexpr int SOUND_FREE_PADDLE_CHIME = 15;
constexpr int SOUND_FREE_PADDLE_END = 16;
constexpr int SOUND_ATOM_GONE = 17;  // touched by the paddle or a missile, or burst by the ball

// ---- assets and sound
// Registers the 46 built-in pictures in their order, then sounds 1 to 17, and keeps the picture handles.
void register_assets();
// The handle of built-in picture `number` (0 when it is not registered).
int picture(int number);
// Plays sound `number` once from its start, cutting that number's earlier play.
void play_sound(int number);

// ---- starfield
void create_stars();
void draw_stars();

// ---- title screen
// Space: wait 200 ms and request begin_level with code 1; C with a level to continue from: the same at that level.
void start_title_ball();
void move_title_ball();
void draw_title_texts();
void title_start_key();

// ---- status line
void draw_status_line();
