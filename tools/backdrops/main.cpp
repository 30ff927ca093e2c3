// pavolta-backdrops: paints one of the generated backdrop pictures and writes it as BMP or JPEG,
// by the output name's ending.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/backdrops/picture_files.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage: pavolta-backdrops STYLE SEED OUT.jpg|OUT.bmp [WIDTH HEIGHT]\nstyles:");
    for (const std::string& s : backdrop_styles()) std::fprintf(stderr, " %s", s.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  const std::string style = argv[1], out = argv[3];
  const unsigned seed = unsigned(std::stoul(argv[2]));
  const int width = argc == 6 ? std::stoi(argv[4]) : 800, height = argc == 6 ? std::stoi(argv[5]) : 600;
  const Canvas canvas = paint_backdrop(style, seed, width, height);
  if (canvas.width == 0) {
    std::fprintf(stderr, "unknown style %s\n", style.c_str());
    return 2;
  }
  const bool bmp = out.size() > 4 && out.substr(out.size() - 4) == ".bmp";
  std::ofstream file(out, std::ios::binary);
  file << (bmp ? bmp_bytes(canvas) : jpeg_bytes(canvas, 88));
  return file ? 0 : 1;
}
