// pavolta-replay: plays a recorded game on the headless twin, without a window, as fast as it
// goes, and prints per level the frames shown, the balls lost and the digest of the last frame.
// Usage: pavolta-replay FILE [--frames N] [--dir FOLDER]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/recording/recording.h"
#include "shell/file_names.h"
#include "tools/replay/replay_run.h"

namespace {

// The usage: asked for, on standard output with status 0; after a wrong command line, on standard error with 2.
int usage(bool asked) {
  std::fprintf(asked ? stdout : stderr,
               "usage: pavolta-replay FILE [--frames N] [--dir FOLDER]\n"
               "Replays a game recorded by pavolta --record without a window and prints its figures.\n"
               "  --frames N    also print the digest of every Nth frame\n"
               "  --dir FOLDER  where a recording of the first format finds its levels (default: the current\n"
               "                folder); later recordings carry their own\n");
  return asked ? 0 : 2;
}

// The figures as they may go to a terminal: a recording comes from anywhere, and the names and
// texts it holds are shown line by line without their control bytes.
std::string printable_lines(const std::string& text) {
  std::string shown;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    shown += printable_text(text.substr(start, end - start));
    if (end < text.size()) shown += '\n';
    start = end + 1;
  }
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  const char* file = nullptr;
  const char* folder = nullptr;
  int digest_every = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return usage(true);
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      char* end = nullptr;
      const long every = std::strtol(argv[++i], &end, 10);
      if (*end || every <= 0 || every > 100000000) return usage(false);
      digest_every = int(every);
    } else if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
      folder = argv[++i];
    } else if (argv[i][0] != '-' && !file) {
      file = argv[i];
    } else {
      return usage(false);
    }
  }
  if (!file) return usage(false);
  std::string bytes, refusal;
  if (!read_recording_file(file, bytes, refusal)) {
    std::fprintf(stderr, "pavolta-replay: %s: %s\n", printable_text(file).c_str(), refusal.c_str());
    return 1;
  }
  if (folder && chdir(folder) != 0) {
    std::fprintf(stderr, "pavolta-replay: cannot enter %s\n", folder);
    return 2;
  }
  const ReplayReport report = replay_recording(bytes, digest_every);
  // Another version of the game may play the same inputs differently: worth knowing when figures differ.
  if (!report.recorded_version.empty() && report.recorded_version != recording_game_version())
    std::fprintf(stderr, "pavolta-replay: %s was recorded by version %s of the game, this is %s\n",
                 printable_text(file).c_str(), printable_text(report.recorded_version).c_str(),
                 recording_game_version().c_str());
  std::fputs(printable_lines(report_text(report, digest_every)).c_str(), stdout);
  if (report.refused) {
    std::fprintf(stderr, "pavolta-replay: %s: %s\n", printable_text(file).c_str(),
                 printable_lines(report.message).c_str());
    return 1;
  }
  return 0;
}
