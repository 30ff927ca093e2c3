// Where the running program lives and what its environment says, for the game's file lookup.
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/software/software.h"

// A recorded game keeps both answers: a replay gives the recorded game's, wherever it runs.
std::string program_folder() { return recording_answer(live_program_folder()); }

std::string environment_value(const char* name) {
  const char* value = name ? std::getenv(name) : nullptr;
  return recording_answer(value ? value : "");
}
