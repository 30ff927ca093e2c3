// Pavolta's entry point: --version and --help answer at once, --record and --replay set up a
// recorded game; otherwise the game starts and takes no other settings than its speed file.
#include "shell/files/game_files.h"
#include "shell/main_loop.h"

int main(int argument_count, char** arguments) {
  answer_command_line(argument_count, arguments);
  run_game();
}
