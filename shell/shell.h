// The game shell: start-up and shut-down, the main loop with begin_level and the title branch,
// the window and its keys, and the ball-speed setting.
#pragma once

#include <string>

// ---- start-up and shut-down
void start_up();
// Brings up the platform, loads everything and runs begin_level with code 0; returns to the caller, which then runs passes.
[[noreturn]] void end_program();
// The only way out: gives everything back and ends the process with status 0.
void show_fatal(const char* text);
// A modal " AIE !!" box with one OK button.

// ---- main loop
void begin_level();
// The level (re)start step for the pending restart_code; the next pass starts at the loop head.
void run_pass();
// One pass of the main loop: a play frame, or one frame of the title screen's own loop.
[[noreturn]] void run_game();
// start_up, then passes until the program ends.
void run_title_frame();
// One pass of the title loop (stars, title ball, keys, texts, Space, flip).
bool restart_requested();
// True once a step of this pass has asked for begin_level: the rest of the pass is abandoned.

// ---- window and keys
void open_display(int width, int height);
// Opens the game window and its screen; called by the first level load only.
void handle_display_keys();
// Escape, window size, window position and pause, on this frame's keyboard snapshot.
void pause_game();
// Blocks until Space is released.

// ---- ball-speed setting
void read_frame_delay();
// frame_delay from vitesse.txt (created empty when missing), with the " AIE !!" box when it cannot be opened.
void write_frame_delay();
// Stores frame_delay as byte 0 of vitesse.txt, keeping the rest of the file.
void handle_speed_keys();
// PageUp slower, PageDown faster: change, show, store, wait 100 ms.
void show_frame_delay();
// "vitesse= " and the value, at (10, field_height - 50).

// ---- the level to continue from
std::string reprise_file_path();
// Where the record of the highest level reached is kept.
void read_continue_level();
// continue_record from that file (0 when missing, empty or not a plain number) and continue_level, the record when it is above 1 and its level file exists.
void note_level_reached();
// Raises the record to level_number when that is higher, writing the file only then.
