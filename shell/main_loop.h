// The game shell's frame: start-up and shut-down, and the main loop with begin_level and the
// title branch.
#pragma once

// ---- start-up and shut-down
// Brings up the platform, loads everything and runs begin_level with code 0; returns to the caller, which then runs
// passes.
void start_up();
// The only way out: gives everything back and ends the process with status 0.
[[noreturn]] void end_program();
// A modal " AIE !!" box with one OK button.
void show_fatal(const char* text);

// ---- main loop
// The level (re)start step for the pending restart_code; the next pass starts at the loop head.
void begin_level();
// One pass of the main loop: a play frame, or one frame of the title screen's own loop.
void run_pass();
// The same pass without its begin_level: what the pass asked for is left in restart_code (a lost ball
// asks for its level again), for whoever runs the pass to look at before begin_level answers it.
void run_pass_frame();
// start_up, then passes until the program ends.
[[noreturn]] void run_game();
// One pass of the title loop (stars, title ball, keys, texts, Space, flip).
void run_title_frame();
// True once a step of this pass has asked for begin_level: the rest of the pass is abandoned.
bool restart_requested();
