// Reading and writing ".zor" level files for the level tool. The reader keeps the game's line
// rule (CR, LF or NUL ends a line, CR LF is one end, nothing past the end) and its refusals.
#include <fstream>
#include <sstream>

#include "tools/levels/level_tool.h"

int ZorLevel::grid_columns() const { return brick_width > 0 ? int(float(field_width) / float(brick_width)) : 0; }
int ZorLevel::grid_rows() const { return brick_height > 0 ? int(float(field_height) / float(brick_height)) : 0; }
int64_t ZorLevel::grid_cells() const { return int64_t(grid_columns()) * grid_rows(); }

int height_trim_for(int field_width, int brick_height, int previous) {
  struct Row {
    int width, trim_8, trim_16, trim_32;
  };
  static const Row TABLE[] = {{640, 8, 16, 32}, {800, 0, 8, 24}, {1024, 0, 8, 24}};
  for (const Row& row : TABLE) {
    if (row.width != field_width) continue;
    if (brick_height == 8) return row.trim_8;
    if (brick_height == 16) return row.trim_16;
    if (brick_height == 32) return row.trim_32;
  }
  return previous;
}

namespace {

struct Reader {
  const std::string& bytes;
  std::size_t at = 0;

  int byte() { return at < bytes.size() ? (unsigned char)bytes[at++] : -1; }

  std::string line() {
    std::string text;
    for (;;) {
      const int b = byte();
      if (b < 0 || b == 10 || b == 0) return text;
      if (b == 13) {
        if (at < bytes.size() && bytes[at] == 10) ++at;
        return text;
      }
      text.push_back(char(b));
    }
  }

  // Past the end the whole value is 0, as in the game.
  int64_t unsigned_value(int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
      const int b = byte();
      if (b < 0) return 0;
      value |= uint64_t(b) << (8 * i);
    }
    return int64_t(value);
  }
  int int8() { return int8_t(unsigned_value(1)); }
  int int16() { return int16_t(unsigned_value(2)); }
  int int32() { return int32_t(uint32_t(unsigned_value(4))); }
};

void put_le(std::string& out, int64_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(char((uint64_t(value) >> (8 * i)) & 255));
}

std::string size_text(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

}  // namespace

bool read_zor(const std::string& bytes, ZorLevel& level, std::string& error) {
  Reader in{bytes};
  if (in.line() != "ZORVA") {
    error = "not a level file (the first line is not ZORVA)";
    return false;
  }
  level = ZorLevel();
  level.field_width = in.int32();
  level.field_height = in.int32();
  level.brick_width = in.int8();
  level.brick_height = in.int8();
  if (level.brick_width <= 0 || level.brick_height <= 0) {
    error = "brick size " + size_text(level.brick_width, level.brick_height) + " is not usable";
    return false;
  }
  if (level.field_width <= 0 || level.field_height <= 0 || level.field_width > TOOL_MAX_FIELD_SIDE ||
      level.field_height > TOOL_MAX_FIELD_SIDE) {
    error = "field size " + size_text(level.field_width, level.field_height) + " is not usable";
    return false;
  }
  const int trim = height_trim_for(level.field_width, level.brick_height, 0);
  if (level.field_height - trim <= 0) {
    error = "field size " + size_text(level.field_width, level.field_height) + " leaves no screen row";
    return false;
  }
  const int64_t cells = level.grid_cells();
  if (cells > int64_t(bytes.size() / 2) + TOOL_MAX_BRICKS) {
    error =
        "a grid of " + std::to_string(cells) + " cells cannot be held by " + std::to_string(bytes.size()) + " bytes";
    return false;
  }
  for (int64_t cell = 0; cell < cells; ++cell) {
    ZorBrick brick;
    brick.cell = int(cell);
    brick.cell_text = in.line();
    if (brick.cell_text == "__") continue;
    brick.type = in.int8();
    brick.x = in.int16();
    brick.y = in.int16();
    brick.reserved_a = in.int16();
    brick.reserved_b = in.int16();
    if (level.bricks.size() >= std::size_t(TOOL_MAX_BRICKS)) {
      error = "more than " + std::to_string(TOOL_MAX_BRICKS) + " bricks";
      return false;
    }
    level.bricks.push_back(brick);
  }
  level.backdrop = in.line();
  return true;
}

std::string write_zor(const ZorLevel& level) {
  std::string out = "ZORVA\r\n";
  put_le(out, level.field_width, 4);
  put_le(out, level.field_height, 4);
  put_le(out, level.brick_width, 1);
  put_le(out, level.brick_height, 1);
  std::size_t next = 0;
  for (int64_t cell = 0; cell < level.grid_cells(); ++cell) {
    if (next < level.bricks.size() && level.bricks[next].cell == cell) {
      const ZorBrick& brick = level.bricks[next++];
      out += brick.cell_text + "\r\n";
      put_le(out, brick.type, 1);
      put_le(out, brick.x, 2);
      put_le(out, brick.y, 2);
      put_le(out, brick.reserved_a, 2);
      put_le(out, brick.reserved_b, 2);
    } else {
      out += "__\r\n";
    }
  }
  out += level.backdrop + "\r\n";
  return out;
}

std::string read_whole_file(const std::string& path, bool& ok) {
  std::ifstream file(path, std::ios::binary);
  ok = bool(file);
  std::stringstream text;
  if (ok) text << file.rdbuf();
  return text.str();
}

bool write_whole_file(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  return bool(file);
}
