// The sound switch: M silences the whole game at once, for a shared room, and brings the sound
// back; the choice is kept in "son.txt" beside the speed setting, so the next run starts as the
// last one was left.
#include "platform/platform.h"
#include "present/present.h"
#include "shell/files/game_files.h"
#include "shell/settings.h"
#include "shell/state/game_state.h"

void read_sound_setting() {
  game.sound_off = 0;
  const int file = file_open_read(settings_file_path(SOUND_FILE_NAME).c_str());
  if (file == 0) return;  // never switched: the sound is on
  game.sound_off = file_read_line(file) == "0" ? 1 : 0;
  file_close(file);
}

void handle_sound_key() {
  // A switch: it acts on the press, not on every frame M is held.
  const int held = keyboard_key_held(KEY_M);
  const int pressed = held && !game.sound_key_was_held;
  game.sound_key_was_held = held;
  if (!pressed) return;
  game.sound_off = game.sound_off ? 0 : 1;
  if (game.sound_off) sound_stop_all();
  // Replaced whole, so a game ended mid-write keeps the old choice; when it cannot be kept (or in a
  // replay, which writes nothing) this run still follows the switch.
  file_replace(settings_file_path(SOUND_FILE_NAME).c_str(), game.sound_off ? "0\n" : "1\n");
}
