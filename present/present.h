// Presentation: built-in pictures and sounds, sound effects, the starfield, the title screen and
// the status line.
#pragma once

// ---- assets and sound
void register_assets();
// Registers the 46 built-in pictures in their order, then sounds 1 to 17, and keeps the picture handles.
int picture(int number);
// The handle of built-in picture `number` (0 when it is not registered).
void play_sound(int number);
// Plays sound `number` once from its start, cutting that number's earlier play.

// ---- starfield
void create_stars();
void draw_stars();

// ---- title screen
void start_title_ball();
void move_title_ball();
void draw_title_texts();
void title_start_key();
// Space: wait 200 ms and request begin_level with code 1; C with a level to continue from: the same at that level.

// ---- status line
void draw_status_line();
