// Reading Windows BMP pictures: the built-in pictures and BMP backdrops, in every form the format
// has (1 to 32 bits a pixel, bit fields, RLE8 and RLE4, either row order), through SDL's reader.
// The header is checked here first, so a hostile one never gets the reader to allocate past the
// picture limits or to read past the file.
#include <SDL.h>

#include <climits>

#include "platform/software/software.h"

namespace {

constexpr uint32_t COMPRESSION_NONE = 0, COMPRESSION_RLE8 = 1, COMPRESSION_RLE4 = 2, COMPRESSION_BIT_FIELDS = 3;

uint32_t read_u32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t read_u16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

// What the headers declare, against the format, the file's length and the limits.
bool header_is_valid(const unsigned char* data, std::size_t size) {
  if (data == nullptr || size < 26 || size > PICTURE_MAX_BMP_FILE || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t pixel_offset = read_u32(data + 10);
  const uint32_t header_size = read_u32(data + 14);
  int64_t width, height;
  int bits;
  uint32_t compression = COMPRESSION_NONE, palette_colours = 0;
  std::size_t palette_entry = 4;
  if (header_size == 12) {  // OS/2 core header
    width = read_u16(data + 18);
    height = int16_t(read_u16(data + 20));
    bits = read_u16(data + 24);
    palette_entry = 3;
  } else {
    if (header_size < 40 || size < 14 + std::size_t(header_size)) return false;
    width = int32_t(read_u32(data + 18));
    height = int32_t(read_u32(data + 22));
    bits = read_u16(data + 28);
    compression = read_u32(data + 30);
    palette_colours = read_u32(data + 46);
  }
  const bool top_down = height < 0;
  if (top_down) height = -height;
  if (width <= 0 || height <= 0 || width > PICTURE_MAX_SIDE || height > PICTURE_MAX_SIDE) return false;
  switch (compression) {
    case COMPRESSION_NONE:
      if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
      break;
    case COMPRESSION_RLE8:  // run lengths exist only for bottom-up pictures of their own depth
      if (bits != 8 || top_down) return false;
      break;
    case COMPRESSION_RLE4:
      if (bits != 4 || top_down) return false;
      break;
    case COMPRESSION_BIT_FIELDS:
      if (bits != 16 && bits != 32) return false;
      break;
    default:
      return false;
  }
  if (bits <= 8) {
    const uint32_t most = 1u << bits;
    if (palette_colours == 0 || palette_colours > most) palette_colours = most;
    if (14 + std::size_t(header_size) + palette_colours * palette_entry > size) return false;
  }
  if (pixel_offset > size) return false;
  // Uncompressed rows must all be there; run-length data is read by SDL within its own bounds.
  if (compression == COMPRESSION_NONE || compression == COMPRESSION_BIT_FIELDS) {
    const std::size_t row_bytes = ((std::size_t(width) * bits + 31) / 32) * 4;
    if (row_bytes * std::size_t(height) > size - pixel_offset) return false;
  }
  return true;
}

// SDL's surface as 0x00RRGGBB pixels, converted first unless it already is in that order.
bool copy_pixels(SDL_Surface* loaded, Surface& out) {
  SDL_Surface* source = loaded;
  SDL_Surface* converted = nullptr;
  const uint32_t format = loaded->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
    // A plain copy: the conversion neither blends nor keys, so every colour comes through as it is.
    converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    if (!converted) return false;
    source = converted;
  }
  const bool locked = SDL_MUSTLOCK(source) && SDL_LockSurface(source) == 0;
  out.width = source->w;
  out.height = source->h;
  out.pixels.assign(std::size_t(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(source->pixels) +
                                                        std::size_t(y) * source->pitch);
    uint32_t* dst = &out.pixels[std::size_t(y) * out.width];
    for (int x = 0; x < out.width; ++x) dst[x] = row[x] & 0xffffffu;  // the alpha byte is not ours
  }
  if (locked) SDL_UnlockSurface(source);
  if (converted) SDL_FreeSurface(converted);
  return true;
}

}  // namespace

bool decode_bmp(const unsigned char* data, std::size_t size, Surface& out) {
  if (!header_is_valid(data, size) || size > std::size_t(INT_MAX)) return false;
  SDL_RWops* source = SDL_RWFromConstMem(data, int(size));
  if (!source) return false;
  SDL_Surface* loaded = SDL_LoadBMP_RW(source, 1);  // closes the source
  if (!loaded) return false;
  const bool copied = copy_pixels(loaded, out);
  SDL_FreeSurface(loaded);
  if (!copied) out = Surface();
  return copied;
}
