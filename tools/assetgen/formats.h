// File images the generator writes: the game's BMP pictures and WAVE sounds, and PNG for the
// contact sheet that artists open in any viewer.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/canvas.h"

using Bytes = std::vector<uint8_t>;

// An image of the given size from 0x00RRGGBB pixels, row by row (the game's and the tools' own
// pixel layout); missing pixels stay black.
Image image_of_pixels(int width, int height, const std::vector<uint32_t>& pixels);

// Uncompressed 24-bit bottom-up BMP: 14-byte file header, 40-byte info header, no palette,
// rows padded to four bytes.
Bytes bmp_image(const Image& image);

// RIFF WAVE, PCM, mono. `samples` are in -1..1; 8-bit sounds are stored unsigned around 128,
// 16-bit sounds signed around 0.
Bytes wav_image(const std::vector<float>& samples, int rate, int bits);

// PNG, 8-bit RGB, compressed by libpng; empty if libpng fails.
Bytes png_file_image(const Image& image);
