// The game window and its keys: opening it on the first level load, its size, place and
// fullscreen, and the pause.
#pragma once

// ---- window and keys
// Opens the game window and its screen; called by the first level load only.
void open_display(int width, int height);
// Escape, window size, window position and pause, on this frame's keyboard snapshot.
void handle_display_keys();
// Blocks until Space is released.
void pause_game();
