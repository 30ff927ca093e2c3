// Writers of the file images: BMP and WAVE byte by byte (a header and the samples, little-endian),
// PNG through libpng.
#include "tools/assetgen/formats.h"

#include <png.h>

#include <cmath>

#include "level/little_endian.h"

namespace {

// Builds whole files in memory as byte vectors. The BMP and WAVE writers work out their sizes
// first, since the headers come before the data, then append field by field through the put
// helpers. The PNG writer leaves the format to libpng, which hands its output back through
// append_to_bytes.
void put16(Bytes& out, uint32_t v) { append_le(out, v, 2); }
void put32(Bytes& out, uint32_t v) { append_le(out, v, 4); }
void put_text(Bytes& out, const char* text) {
  while (*text) out.push_back(uint8_t(*text++));
}

// libpng calls this with each piece of output; the pointer it returns is the Bytes given to
// png_set_write_fn.
void append_to_bytes(png_structp png, png_bytep data, png_size_t length) {
  Bytes& out = *static_cast<Bytes*>(png_get_io_ptr(png));
  out.insert(out.end(), data, data + length);
}

}  // namespace

Image image_of_pixels(int width, int height, const std::vector<uint32_t>& pixels) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
      // The pixels ran out; the rest of the image keeps the zeros it was created with.
      if (at >= pixels.size()) return image;
      uint8_t* out = image.at(x, y);
      out[0] = uint8_t(pixels[at] >> 16);
      out[1] = uint8_t(pixels[at] >> 8);
      out[2] = uint8_t(pixels[at]);
    }
  return image;
}

Bytes bmp_image(const Image& image) {
  // Rounds a row up to a multiple of four: 5 pixels take 15 bytes and are stored in 16, while 32
  // pixels take 96 and need no padding.
  const uint32_t row_bytes = (uint32_t(image.width) * 3 + 3) / 4 * 4;
  const uint32_t pixel_bytes = row_bytes * uint32_t(image.height);
  Bytes out;
  put_text(out, "BM");
  // The whole file's size: 14 and 40 bytes of headers make 54, which is also where the pixels
  // start.
  put32(out, 54 + pixel_bytes);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, uint32_t(image.width));
  put32(out, uint32_t(image.height));  // positive: bottom row first
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);  // no compression
  put32(out, pixel_bytes);
  put32(out, 2835);  // 72 dots per inch
  put32(out, 2835);
  put32(out, 0);  // no palette
  put32(out, 0);
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.at(x, y);
      // BMP stores a pixel as blue, green, red, the reverse of Image.
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
    }
    for (uint32_t pad = uint32_t(image.width) * 3; pad < row_bytes; ++pad) out.push_back(0);
  }
  return out;
}

Bytes wav_image(const std::vector<float>& samples, int rate, int bits) {
  const uint32_t bytes_per_sample = uint32_t(bits / 8);
  const uint32_t data_bytes = uint32_t(samples.size()) * bytes_per_sample;
  Bytes out;
  put_text(out, "RIFF");
  // Counts what follows this field: 4 bytes of WAVE, 24 of the format chunk, 8 of the data header,
  // the data and its padding. Five 8-bit samples give 36 + 5 + 1 = 42, while the data chunk's own
  // size stays 5.
  put32(out, 36 + data_bytes + (data_bytes & 1));
  put_text(out, "WAVE");
  put_text(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, uint32_t(rate));
  put32(out, uint32_t(rate) * bytes_per_sample);
  put16(out, bytes_per_sample);
  put16(out, uint32_t(bits));
  put_text(out, "data");
  put32(out, data_bytes);
  for (float s : samples) {
    // Keeps louder samples from wrapping round: the limits become 1 and 255 in 8 bits, -32767 and
    // 32767 in 16.
    const float v = s < -1 ? -1 : (s > 1 ? 1 : s);
    if (bits == 8)
      out.push_back(uint8_t(std::lround(128 + v * 127)));
    else
      put16(out, uint32_t(uint16_t(int16_t(std::lround(v * 32767)))));
  }
  if (data_bytes & 1) out.push_back(bits == 8 ? 128 : 0);  // chunks are padded to even lengths
  return out;
}

Bytes png_file_image(const Image& image) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {};
  }
  // libpng reports a failure by jumping back here; the half-written image is dropped.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, append_to_bytes, nullptr);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Image rows are packed RGB without padding, just what the header above announces, so they go to
  // libpng as they are.
  for (int y = 0; y < image.height; ++y) png_write_row(png, const_cast<png_bytep>(image.at(0, y)));
  // Writes the closing chunk, without which the PNG is incomplete.
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}
