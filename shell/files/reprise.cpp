// The level to continue from: the highest level number reached in earlier runs, kept as one line
// of decimal digits in "reprise.txt" beside the speed setting, so that a player who stopped at
// level 9 can start there again from the title screen instead of at level 1.
#include <string>

#include "platform/platform.h"
#include "shell/files/game_files.h"
#include "shell/state/game_state.h"

namespace {

constexpr std::size_t MAX_RECORD_DIGITS = 6;  // far beyond any level set, far below int32 overflow

// The level a record line names, 0 for anything but a plain decimal number.
int record_from_line(const std::string& line) {
  if (line.empty() || line.size() > MAX_RECORD_DIGITS) return 0;
  int level = 0;
  for (const char digit : line) {
    if (digit < '0' || digit > '9') return 0;
    level = level * 10 + (digit - '0');
  }
  return level;
}

bool level_file_exists(int level_number) {
  return file_exists(level_file_path(level_file_name_for(level_number)).c_str()) == 1;
}

}  // namespace

std::string reprise_file_name() { return game.level_set_record.empty() ? REPRISE_FILE_NAME : game.level_set_record; }

std::string reprise_file_path() { return settings_file_path(reprise_file_name()); }

void read_continue_level() {
  game.continue_record = 0;
  game.continue_level = 0;
  const int file = file_open_read(reprise_file_path().c_str());
  if (file == 0) return;  // no record yet: nothing to say
  game.continue_record = record_from_line(file_read_line(file));
  file_close(file);
  if (game.continue_record > 1 && level_file_exists(game.continue_record)) game.continue_level = game.continue_record;
}

void note_level_reached() {
  if (game.level_number <= game.continue_record || game.level_number <= 1) return;  // the file would not change
  game.continue_record = game.level_number;
  // Replaced whole, never emptied first: a game killed while writing keeps the record it had. Not
  // reported when it cannot be written: the next run simply starts from the title as before.
  file_replace(reprise_file_path().c_str(), std::to_string(game.level_number) + "\n");
}
