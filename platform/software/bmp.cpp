// Reading Windows BMP pictures: the built-in pictures and BMP backdrops. Only uncompressed
// images are accepted; every size and offset is checked against the file's length first.
#include <cstring>

#include "platform/software/software.h"

namespace {

// No screen is larger than this, and it bounds what a hostile header can make us allocate.
constexpr int MAX_SIDE = 4096;

uint32_t read_u32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t read_u16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

bool decode_bmp(const unsigned char* data, std::size_t size, Surface& out) {
  if (data == nullptr || size < 26 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t pixel_offset = read_u32(data + 10);
  const uint32_t header_size = read_u32(data + 14);
  int64_t width, height;
  int bits, compression = 0;
  uint32_t palette_colours = 0;
  std::size_t palette_entry = 4;
  if (header_size == 12) {  // OS/2 core header
    width = read_u16(data + 18);
    height = int16_t(read_u16(data + 20));
    bits = read_u16(data + 24);
    palette_entry = 3;
  } else {
    if (header_size < 40 || size < 14 + std::size_t(40)) return false;
    width = int32_t(read_u32(data + 18));
    height = int32_t(read_u32(data + 22));
    bits = read_u16(data + 28);
    compression = int(read_u32(data + 30));
    palette_colours = read_u32(data + 46);
  }
  // BI_RGB only; BI_BITFIELDS is accepted for 32-bit pictures in the usual 8-8-8 layout.
  if (compression != 0 && !(compression == 3 && bits == 32)) return false;
  const bool bottom_up = height > 0;
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;

  uint32_t palette[256] = {};
  if (bits <= 8) {
    const uint32_t most = 1u << bits;
    if (palette_colours == 0 || palette_colours > most) palette_colours = most;
    const std::size_t palette_start = 14 + std::size_t(header_size);
    if (palette_start + palette_colours * palette_entry > size) return false;
    for (uint32_t i = 0; i < palette_colours; ++i) {
      const unsigned char* p = data + palette_start + i * palette_entry;
      palette[i] = rgb(p[2], p[1], p[0]);
    }
  }

  const std::size_t row_bytes = ((std::size_t(width) * bits + 31) / 32) * 4;
  if (pixel_offset > size || row_bytes * std::size_t(height) > size - pixel_offset) return false;

  out.width = int(width);
  out.height = int(height);
  out.pixels.assign(std::size_t(width) * height, 0);
  for (int64_t row = 0; row < height; ++row) {
    const unsigned char* src = data + pixel_offset + row_bytes * std::size_t(row);
    const int64_t y = bottom_up ? height - 1 - row : row;
    uint32_t* dst = &out.pixels[std::size_t(y) * width];
    for (int64_t x = 0; x < width; ++x) {
      switch (bits) {
        case 24:
          dst[x] = rgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
          break;
        case 32:
          dst[x] = rgb(src[x * 4 + 2], src[x * 4 + 1], src[x * 4]);
          break;
        case 8:
          dst[x] = palette[src[x]];
          break;
        case 4:
          dst[x] = palette[(src[x / 2] >> ((x & 1) ? 0 : 4)) & 15];
          break;
        default:
          dst[x] = palette[(src[x / 8] >> (7 - (x & 7))) & 1];
          break;
      }
    }
  }
  return true;
}
