// Writing pictures as BMP (through the asset generator's writer) and JPEG (through libjpeg): the
// backdrop generator's output, and the test fixtures of the picture decoders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Canvas {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row-major
};

// A 24-bit bottom-up BMP file image.
std::string bmp_bytes(const Canvas& canvas);
// A baseline (or progressive) JPEG file image, its colour at half resolution each way unless full (4:4:4).
std::string jpeg_bytes(const Canvas& canvas, int quality, bool progressive = false,
                       bool full_colour_resolution = false);

// One of the generated backdrops (an empty canvas for an unknown style).
Canvas paint_backdrop(const std::string& style, unsigned seed, int width, int height);
std::vector<std::string> backdrop_styles();
