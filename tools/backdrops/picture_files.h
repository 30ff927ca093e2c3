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

// One scan of a progressive JPEG: its components (0 brightness, 1 and 2 colour), the band of
// coefficients first..last (0 the DC), and the bits: bit_before 0 for a first scan, else the
// bit the scan before stopped at; `bit` is where this one stops.
struct JpegScan {
  std::vector<int> components;
  int first = 0, last = 0, bit_before = 0, bit = 0;
};
// A progressive JPEG written with exactly these scans (libjpeg's own progression with none
// given and simple_progression set; a sequential one with neither).
std::string jpeg_bytes_with_scans(const Canvas& canvas, int quality, bool full_colour_resolution,
                                  const std::vector<JpegScan>& scans, bool simple_progression = false);
// The file with its scan number `scan` (0 the first) and its data written `times` times in a row.
std::string jpeg_with_scan_repeated(const std::string& jpeg, int scan, int times);

// One of the generated backdrops (an empty canvas for an unknown style).
Canvas paint_backdrop(const std::string& style, unsigned seed, int width, int height);
std::vector<std::string> backdrop_styles();
