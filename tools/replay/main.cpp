// pavolta-replay: plays a recorded game on the headless twin, without a window, as fast as it
// goes, and prints per level the frames shown, the balls lost and the digest of the last frame.
// Usage: pavolta-replay FILE [--frames N] [--until N] [--png N OUT.png] [--dir FOLDER]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/recording/recording.h"
#include "platform/sdl/text_lines.h"
#include "shell/files/file_names.h"
#include "tools/assetgen/formats.h"
#include "tools/replay/replay_run.h"
#include "tools/words/tool_words.h"

namespace {

// The usage: asked for, on standard output with status 0; after a wrong command line, on standard error with 2.
int usage(bool asked) {
  std::fputs(_("usage: pavolta-replay FILE [--frames N] [--until N] [--png N OUT.png] [--dir FOLDER]\n"
               "Replays a game recorded by pavolta --record without a window and prints its figures.\n"
               "  --frames N    also print the digest of every Nth frame\n"
               "  --until N     stop once frame N is shown (frames count from 1, the title's first)\n"
               "  --png N OUT   write frame N as the window shows it to the PNG picture OUT\n"
               "  --dir FOLDER  where a recording of the first format finds its levels (default: the current\n"
               "                folder); later recordings carry their own\n"),
             asked ? stdout : stderr);
  return asked ? 0 : 2;
}

// A frame number of the command line, from 1; 0 for anything else.
long long frame_number(const char* text) {
  char* end = nullptr;
  const long long number = std::strtoll(text, &end, 10);
  return *end || number <= 0 || number > 100000000 ? 0 : number;
}

// The picture through a temporary file beside it, renamed over OUT only once it is whole.
bool write_png(const char* path, const Surface& frame) {
  const Bytes image = png_file_image(image_of_pixels(frame.width, frame.height, frame.pixels));
  const std::string scratch = std::string(path) + ".writing";
  std::FILE* out = std::fopen(scratch.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(image.data(), 1, image.size(), out) == image.size();
  if (std::fclose(out) != 0 || !written || std::rename(scratch.c_str(), path) != 0) {
    std::remove(scratch.c_str());
    return false;
  }
  return true;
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

#ifndef PAVOLTA_LOCALE_FROM_PROGRAM
#define PAVOLTA_LOCALE_FROM_PROGRAM "../share/locale"
#endif

int main(int argc, char** argv) {
  tool_words_begin(PAVOLTA_LOCALE_FROM_PROGRAM);
  const char* file = nullptr;
  const char* folder = nullptr;
  const char* png = nullptr;
  int digest_every = 0;
  ReplayStops stops;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return usage(true);
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      const long long every = frame_number(argv[++i]);
      if (every <= 0) return usage(false);
      digest_every = int(every);
    } else if (std::strcmp(argv[i], "--until") == 0 && i + 1 < argc) {
      if ((stops.until = frame_number(argv[++i])) <= 0) return usage(false);
    } else if (std::strcmp(argv[i], "--png") == 0 && i + 2 < argc) {
      if ((stops.keep = frame_number(argv[++i])) <= 0) return usage(false);
      png = argv[++i];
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
    std::fprintf(stderr, _("pavolta-replay: cannot enter %s\n"), folder);
    return 2;
  }
  if (png && stops.until > 0 && stops.until < stops.keep) return usage(false);
  // A frame written out is the window's, texts and all; the figures never count them.
  if (png) stops.draw_text = draw_text_line;
  const ReplayReport report = replay_recording(bytes, digest_every, stops);
  // Another version of the game may play the same inputs differently: worth knowing when figures differ.
  if (!report.recorded_version.empty() && report.recorded_version != recording_game_version())
    std::fprintf(stderr, _("pavolta-replay: %s was recorded by version %s of the game, this is %s\n"),
                 printable_text(file).c_str(), printable_text(report.recorded_version).c_str(),
                 recording_game_version().c_str());
  std::fputs(printable_lines(report_text(report, digest_every)).c_str(), stdout);
  if (png && report.kept_frame.pixels.empty()) {
    std::fprintf(stderr, _("pavolta-replay: %s: the replay ended before frame %lld\n"), printable_text(file).c_str(),
                 stops.keep);
    return 1;
  }
  if (png && !write_png(png, report.kept_frame)) {
    std::fprintf(stderr, _("pavolta-replay: %s cannot be written\n"), printable_text(png).c_str());
    return 1;
  }
  if (report.refused) {
    std::fprintf(stderr, "pavolta-replay: %s: %s\n", printable_text(file).c_str(),
                 printable_lines(report.message).c_str());
    return 1;
  }
  return 0;
}
