// The ball-speed setting: the frame delay in milliseconds, kept as one signed byte at the start
// of "vitesse.txt" so that it survives from one run to the next.
#include <string>

#include "platform/platform.h"
#include "shell/files/game_files.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/state/game_state.h"

namespace {

const char* const SPEED_FILE_MESSAGE = "Le fichier Vitesse ne peut etre ouvert\n ";  // the file's own message

// Each key clamps only on its own side: PageUp from a negative value read from the file still counts up.
void set_frame_delay_by_key(int change) {
  int delay = game.frame_delay + change;
  if (change > 0 && delay > FRAME_DELAY_MAX) delay = FRAME_DELAY_MAX;
  if (change < 0 && delay <= 0) delay = 0;
  game.frame_delay = int8_t(delay);
  show_frame_delay();
  write_frame_delay();
  platform_wait_ms(100);
}

}  // namespace

void read_frame_delay() {
  const int file = file_open_update(settings_file_path(SPEED_FILE_NAME).c_str());
  if (file == 0) {
    game.frame_delay = 0;
    show_fatal(SPEED_FILE_MESSAGE);
    return;
  }
  game.frame_delay = int8_t(file_read_int8(file));  // an empty file reads as 0
  file_close(file);
  if (game.frame_delay_unsaved == 1) {
    // The file lacks the player's last setting (a full disk): it stays in play, and goes back
    // into the file as soon as the file takes it.
    game.frame_delay = game.unsaved_frame_delay;
    write_frame_delay();
  }
}

void write_frame_delay() {
  const int file = file_open_update(settings_file_path(SPEED_FILE_NAME).c_str());
  if (file == 0) return;  // not reported: the setting simply is not kept
  const int stored = file_write_byte(file, game.frame_delay);
  file_close(file);
  if (stored) {
    game.frame_delay_unsaved = 0;
    return;
  }
  game.frame_delay_unsaved = 1;
  game.unsaved_frame_delay = game.frame_delay;
  // A setting lost without a word would look kept: say so, once a run, with the file's own message.
  if (game.speed_write_reported == 0) {
    game.speed_write_reported = 1;
    show_fatal(SPEED_FILE_MESSAGE);
  }
}

void handle_speed_keys() {
  if (keyboard_key_held(KEY_PAGE_UP)) set_frame_delay_by_key(+1);
  if (keyboard_key_held(KEY_PAGE_DOWN)) set_frame_delay_by_key(-1);
}

void show_frame_delay() {
  text_draw(10, game.field_height - 50, 150, 100, 200, "vitesse= " + std::to_string(game.frame_delay));
}
