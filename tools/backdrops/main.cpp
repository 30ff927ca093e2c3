// pavolta-backdrops: paints one of the generated backdrop pictures and writes it as BMP or JPEG,
// by the output name's ending.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/backdrops/picture_files.h"
#include "tools/files/whole_file.h"
#include "tools/words/tool_words.h"

namespace {

// A whole decimal number from `lowest` to `highest`, all of the text; -1 for anything else.
long long whole_number(const char* text, long long lowest, long long highest) {
  long long value = 0;
  if (*text == '\0') return -1;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return -1;
    value = value * 10 + (*text - '0');
    if (value > highest) return -1;
  }
  return value < lowest ? -1 : value;
}

constexpr int LARGEST_SIDE = 4096;  // the largest picture the game shows

}  // namespace

#ifndef PAVOLTA_LOCALE_FROM_PROGRAM
#define PAVOLTA_LOCALE_FROM_PROGRAM "../share/locale"
#endif

int main(int argc, char** argv) {
  tool_words_begin(PAVOLTA_LOCALE_FROM_PROGRAM);
  const bool asked = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
  if (asked || (argc != 4 && argc != 6)) {
    // Asked for, the usage goes to standard output with status 0; after a mistake, to standard error with 2.
    std::FILE* out = asked ? stdout : stderr;
    std::fputs(_("usage: pavolta-backdrops STYLE SEED OUT.jpg|OUT.bmp [WIDTH HEIGHT]\n"
                 "       pavolta-backdrops --help\n"
                 "styles:"),
               out);
    for (const std::string& s : backdrop_styles()) std::fprintf(out, " %s", s.c_str());
    std::fprintf(out, "\n");
    return asked ? 0 : 2;
  }
  const std::string style = argv[1], out = argv[3];
  const long long seed = whole_number(argv[2], 0, 4294967295LL);
  const long long width = argc == 6 ? whole_number(argv[4], 1, LARGEST_SIDE) : 800;
  const long long height = argc == 6 ? whole_number(argv[5], 1, LARGEST_SIDE) : 600;
  if (seed < 0 || width < 0 || height < 0) {
    std::fprintf(stderr, _("the seed is a whole number from 0 to 4294967295, the sides from 1 to %d\n"), LARGEST_SIDE);
    return 2;
  }
  const Canvas canvas = paint_backdrop(style, unsigned(seed), int(width), int(height));
  if (canvas.width == 0) {
    std::fprintf(stderr, _("unknown style %s\n"), style.c_str());
    return 2;
  }
  const bool bmp = out.size() > 4 && out.substr(out.size() - 4) == ".bmp";
  int failure = 0;
  if (!write_whole_file(out, bmp ? bmp_bytes(canvas) : jpeg_bytes(canvas, 88), &failure)) {
    std::fprintf(stderr, _("%s: cannot be written: %s\n"), out.c_str(), std::strerror(failure));
    return 1;
  }
  return 0;
}
