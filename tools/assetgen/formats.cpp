// Writers of BMP, WAVE and PNG file images, byte by byte, little-endian where the formats are
// (PNG is big-endian).
#include "tools/assetgen/formats.h"

#include <cmath>

#include "level/little_endian.h"

namespace {

void put16(Bytes& out, uint32_t v) { append_le(out, v, 2); }
void put32(Bytes& out, uint32_t v) { append_le(out, v, 4); }
void put32_be(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}
void put_text(Bytes& out, const char* text) {
  while (*text) out.push_back(uint8_t(*text++));
}

uint32_t crc32(const uint8_t* data, std::size_t size) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    ready = true;
  }
  uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 255] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(const Bytes& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t v : data) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void png_chunk(Bytes& out, const char* type, const Bytes& body) {
  put32_be(out, uint32_t(body.size()));
  Bytes typed;
  put_text(typed, type);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  put32_be(out, crc32(typed.data(), typed.size()));
}

}  // namespace

Bytes bmp_image(const Image& image) {
  const uint32_t row_bytes = (uint32_t(image.width) * 3 + 3) / 4 * 4;
  const uint32_t pixel_bytes = row_bytes * uint32_t(image.height);
  Bytes out;
  put_text(out, "BM");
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
    const float v = s < -1 ? -1 : (s > 1 ? 1 : s);
    if (bits == 8)
      out.push_back(uint8_t(std::lround(128 + v * 127)));
    else
      put16(out, uint32_t(uint16_t(int16_t(std::lround(v * 32767)))));
  }
  if (data_bytes & 1) out.push_back(bits == 8 ? 128 : 0);  // chunks are padded to even lengths
  return out;
}

Bytes png_image(const Image& image) {
  Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header;
  put32_be(header, uint32_t(image.width));
  put32_be(header, uint32_t(image.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter method, no interlace
  png_chunk(out, "IHDR", header);

  Bytes raw;  // each row: filter type 0, then its pixels
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), image.at(0, y), image.at(0, y) + std::size_t(image.width) * 3);
  }
  Bytes z = {0x78, 0x01};
  for (std::size_t start = 0; start < raw.size() || start == 0; start += 65535) {
    const std::size_t length = raw.size() - start < 65535 ? raw.size() - start : 65535;
    const bool last = start + length >= raw.size();
    z.push_back(last ? 1 : 0);
    put16(z, uint32_t(length));
    put16(z, uint32_t(~length & 0xFFFF));
    z.insert(z.end(), raw.begin() + long(start), raw.begin() + long(start + length));
    if (last) break;
  }
  put32_be(z, adler32(raw));
  png_chunk(out, "IDAT", z);
  png_chunk(out, "IEND", {});
  return out;
}
