// Pavolta's entry point. Besides vitesse.txt the game takes one setting on its command line:
// --record FILE keeps the game about to be played in FILE, --replay FILE shows one again.
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/shell.h"

namespace {

// Takes --record FILE or --replay FILE at argv[index]: how many arguments it used, 0 when
// argv[index] is neither, -1 when it is one without its file or the other was given before.
int take_recording_option(int argc, char** argv, int index) {
  static bool taken = false;
  const bool record = std::strcmp(argv[index], "--record") == 0;
  if (!record && std::strcmp(argv[index], "--replay") != 0) return 0;
  if (index + 1 >= argc || taken) return -1;
  taken = true;
  const char* file = argv[index + 1];
  if (!(record ? platform_record_to(file) : platform_replay_from(file))) platform_exit(1);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc;) {
    const int used = take_recording_option(argc, argv, i);
    if (used <= 0) {
      std::fprintf(stderr, "usage: pavolta [--record FILE | --replay FILE]\n");
      return 2;
    }
    i += used;
  }
  run_game();
}
