// Small fixtures for the level tests: level-file bytes spelled out piece by piece (text lines with
// their line ends, little-endian numbers, brick records) for the tests of how the parser takes
// files that are broken or odd, and solid pictures. Well-formed levels come from level_bytes.
#pragma once

#include <cstdint>
#include <string>

#include "level/level_format.h"
#include "platform/platform.h"
#include "platform/software/software.h"
#include "shell/state/game_state.h"
#include "tools/backdrops/picture_files.h"

inline std::string le(int64_t value, int bytes) {
  std::string out;
  append_le(out, value, bytes);
  return out;
}
inline std::string i8(int v) { return le(v, 1); }
inline std::string i16(int v) { return le(v, 2); }
inline std::string i32(int v) { return le(v, 4); }
inline std::string crlf(const std::string& text) { return text + "\r\n"; }

inline std::string header(int field_width, int field_height, int brick_width, int brick_height,
                          const std::string& magic_line = "ZORVA\r\n") {
  return magic_line + i32(field_width) + i32(field_height) + i8(brick_width) + i8(brick_height);
}
// A brick cell: its text line (CR LF), then type, x, y and the two reserved words.
inline std::string brick(int type, int x, int y, const std::string& text = "b") {
  return crlf(text) + i8(type) + i16(x) + i16(y) + i16(0) + i16(0);
}
inline std::string empty_cells(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += crlf("__");
  return out;
}

inline Canvas solid(int width, int height, uint32_t colour) {
  Canvas canvas{width, height, {}};
  canvas.pixels.assign(std::size_t(width) * height, colour);
  return canvas;
}
