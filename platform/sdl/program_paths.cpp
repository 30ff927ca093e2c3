// Where the running program lives and what its environment says, for the game's file lookup:
// the executable's folder comes from the kernel's link to the running file.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/recording/recording.h"

namespace {

std::string live_program_folder() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string file(path, std::size_t(length));
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : file.substr(0, slash);
}

}  // namespace

// A recorded game keeps both answers: a replay gives the recorded game's, wherever it runs.
std::string program_folder() { return recording_answer(live_program_folder()); }

std::string environment_value(const char* name) {
  const char* value = name ? std::getenv(name) : nullptr;
  return recording_answer(value ? value : "");
}
