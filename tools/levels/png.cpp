// A small PNG writer for the level renderer: 8-bit RGB, one zlib stream of stored deflate
// blocks, so no compression library is needed. Files are large but any viewer opens them.
#include <algorithm>

#include "tools/levels/level_tool.h"

namespace {

uint32_t crc32(const std::string& bytes, std::size_t from) {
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
  for (std::size_t i = from; i < bytes.size(); ++i) c = table[(c ^ (unsigned char)bytes[i]) & 255] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void put_be32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((value >> shift) & 255));
}

void put_chunk(std::string& out, const char* type, const std::string& data) {
  put_be32(out, uint32_t(data.size()));
  const std::size_t start = out.size();
  out += type;
  out += data;
  put_be32(out, crc32(out, start));
}

std::string zlib_stored(const std::string& raw) {
  std::string out = "\x78\x01";
  constexpr std::size_t BLOCK = 65535;
  std::size_t at = 0;
  do {
    const std::size_t length = std::min(BLOCK, raw.size() - at);
    const bool last = at + length == raw.size();
    out.push_back(char(last ? 1 : 0));
    out.push_back(char(length & 255));
    out.push_back(char(length >> 8));
    out.push_back(char(~length & 255));
    out.push_back(char((~length >> 8) & 255));
    out.append(raw, at, length);
    at += length;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  put_be32(out, (b << 16) | a);
  return out;
}

}  // namespace

std::string encode_png(const RgbImage& image) {
  std::string raw;
  raw.reserve(std::size_t(image.height) * (1 + 3 * std::size_t(image.width)));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = image.pixels[std::size_t(y) * image.width + x];
      raw.push_back(char(p >> 16));
      raw.push_back(char(p >> 8));
      raw.push_back(char(p));
    }
  }
  std::string header;
  put_be32(header, uint32_t(image.width));
  put_be32(header, uint32_t(image.height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter choice, no interlace
  std::string out = "\x89PNG\r\n\x1a\n";
  put_chunk(out, "IHDR", header);
  put_chunk(out, "IDAT", zlib_stored(raw));
  put_chunk(out, "IEND", "");
  return out;
}
