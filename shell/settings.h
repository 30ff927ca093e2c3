// The player's settings the game keeps between runs: the ball speed (vitesse.txt) and the sound
// switch (son.txt).
#pragma once

// ---- ball-speed setting
// frame_delay from vitesse.txt (created empty when missing), with the " AIE !!" box when it cannot be opened.
void read_frame_delay();
// Stores frame_delay as byte 0 of vitesse.txt, keeping the rest of the file.
void write_frame_delay();
// PageUp slower, PageDown faster: change, show, store, wait 100 ms.
void handle_speed_keys();
// "vitesse= " and the value, at (10, field_height - 50).
void show_frame_delay();

// ---- the sound switch
// sound_off from son.txt: off only when its first line is "0"; a missing or unreadable file leaves the sound on.
void read_sound_setting();
// M switches every sound off (what is playing stops) or on again, on the press, and keeps the choice in son.txt.
void handle_sound_key();
