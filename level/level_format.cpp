// The ".zor" parser and writer. The parser keeps the game's line rule (CR, LF or NUL ends a line,
// CR LF is one end, a line at the end of the file is empty) and its signed little-endian reads,
// and gives the game's own refusal for every file it will not play.
#include "level/level_format.h"

#include "assets/catalogue.h"

namespace {

struct HeightTrim {
  int field_width, trim_for_8, trim_for_16, trim_for_32;
};

const HeightTrim HEIGHT_TRIMS[] = {
    {640, 8, 16, 32},
    {800, 0, 8, 24},
    {1024, 0, 8, 24},
};

// Where the parser is in the file's bytes.
struct ByteCursor {
  const std::string& bytes;
  std::size_t at;
};

int read_byte(ByteCursor& in) { return in.at < in.bytes.size() ? (unsigned char)in.bytes[in.at++] : -1; }

std::string read_line(ByteCursor& in) {
  std::string text;
  for (;;) {
    const int b = read_byte(in);
    if (b < 0 || b == 10 || b == 0) return text;
    if (b == 13) {
      if (in.at < in.bytes.size() && in.bytes[in.at] == 10) ++in.at;
      return text;
    }
    text.push_back(char(b));
  }
}

// Past the end the whole value is 0, as a short read gives in the game.
uint32_t read_unsigned(ByteCursor& in, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) {
    const int b = read_byte(in);
    if (b < 0) return 0;
    value |= uint32_t(b) << (8 * i);
  }
  return value;
}
int read_int8(ByteCursor& in) { return int8_t(read_unsigned(in, 1)); }
int read_int16(ByteCursor& in) { return int16_t(read_unsigned(in, 2)); }
int read_int32(ByteCursor& in) { return int32_t(read_unsigned(in, 4)); }

std::string size_text(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// Sizes the grid cannot be built from are refused before anything is computed from them.
std::string size_refusal(const LevelDescription& level, bool opens_screen) {
  if (level.brick_width <= 0 || level.brick_height <= 0)
    return "la taille des briques (" + size_text(level.brick_width, level.brick_height) + ") n'est pas valable";
  if (level.field_width <= 0 || level.field_height <= 0 || level.field_width > MAX_FIELD_SIDE ||
      level.field_height > MAX_FIELD_SIDE)
    return "la taille du terrain (" + size_text(level.field_width, level.field_height) + ") n'est pas valable";
  // Only the load that opens the screen needs a row of it; later loads keep the first screen.
  if (opens_screen && level.field_height - level.height_trim <= 0)
    return "le terrain (" + size_text(level.field_width, level.field_height) + ") ne laisse aucune ligne d'écran";
  return "";
}

// An empty cell takes at least its two underscores, and at most MAX_BRICKS cells may be bricks
// (a brick past the end of the file takes no byte at all): a grid larger than that cannot be
// read from this file without overflowing the brick sprites.
std::string grid_refusal(int64_t cells, std::size_t length) {
  const int64_t most_cells = int64_t(length / 2) + MAX_BRICKS;
  if (cells <= most_cells) return "";
  return "la grille de " + std::to_string(cells) + " cases ne tient pas dans ses " + std::to_string(length) + " octets";
}

}  // namespace

int brick_picture_number(int type) {
  if (type >= 1 && type <= 7) return PICTURE_FIRST_BRICK + type - 1;
  if (type >= 8 && type <= BRICK_TYPE_COUNT) return PICTURE_FIRST_LATE_BRICK + type - 8;
  return 0;
}

int height_trim_for(int field_width, int brick_height, int previous) {
  for (const HeightTrim& row : HEIGHT_TRIMS) {
    if (row.field_width != field_width) continue;
    if (brick_height == 8) return row.trim_for_8;
    if (brick_height == 16) return row.trim_for_16;
    if (brick_height == 32) return row.trim_for_32;
  }
  return previous;
}

int grid_columns_of(const LevelDescription& level) {
  return level.brick_width > 0 ? int(float(level.field_width) / float(level.brick_width)) : 0;
}
int grid_rows_of(const LevelDescription& level) {
  return level.brick_height > 0 ? int(float(level.field_height) / float(level.brick_height)) : 0;
}
int64_t grid_cells_of(const LevelDescription& level) { return int64_t(grid_columns_of(level)) * grid_rows_of(level); }

ParsedLevel parse_level(const std::string& bytes, const std::string& file_name, int previous_trim, bool opens_screen) {
  ParsedLevel parsed;
  LevelDescription& level = parsed.level;
  ByteCursor in{bytes, 0};
  if (read_line(in) != LEVEL_MAGIC) {
    parsed.refusal = WRONG_FILE_TEXT;
    return parsed;
  }
  level.field_width = read_int32(in);
  level.field_height = read_int32(in);
  level.brick_width = read_int8(in);
  level.brick_height = read_int8(in);
  level.height_trim = height_trim_for(level.field_width, level.brick_height, previous_trim);
  std::string refusal = size_refusal(level, opens_screen);
  // Both sides are at most 4096, so every quotient is exact enough and the product fits.
  const int64_t cells = refusal.empty() ? grid_cells_of(level) : 0;
  if (refusal.empty()) refusal = grid_refusal(cells, bytes.size());
  for (int64_t cell = 0; refusal.empty() && cell < cells; ++cell) {
    LevelBrick brick;
    brick.cell = int(cell);
    brick.cell_text = read_line(in);
    if (brick.cell_text == EMPTY_CELL_MARK) continue;
    // Sprite 1001 is the first star: one more brick would paint over it.
    if (level.bricks.size() >= std::size_t(MAX_BRICKS)) {
      refusal = "il contient plus de " + std::to_string(MAX_BRICKS) + " briques";
      break;
    }
    brick.type = read_int8(in);
    brick.x = read_int16(in);
    brick.y = read_int16(in);
    brick.reserved_a = read_int16(in);
    brick.reserved_b = read_int16(in);
    level.bricks.push_back(brick);
  }
  if (!refusal.empty()) {
    parsed.refusal = "le fichier " + file_name + " est refusé : " + refusal + " !!";
    return parsed;
  }
  level.backdrop = read_line(in);
  return parsed;
}

std::string write_level(const LevelDescription& level) {
  std::string out = std::string(LEVEL_MAGIC) + "\r\n";
  append_le(out, level.field_width, 4);
  append_le(out, level.field_height, 4);
  append_le(out, level.brick_width, 1);
  append_le(out, level.brick_height, 1);
  std::size_t next = 0;
  const int64_t cells = grid_cells_of(level);
  for (int64_t cell = 0; cell < cells; ++cell) {
    while (next < level.bricks.size() && level.bricks[next].cell < cell) ++next;  // out of order: left out
    if (next < level.bricks.size() && level.bricks[next].cell == cell) {
      const LevelBrick& brick = level.bricks[next++];
      out += brick.cell_text + "\r\n";
      append_le(out, brick.type, 1);
      append_le(out, brick.x, 2);
      append_le(out, brick.y, 2);
      append_le(out, brick.reserved_a, 2);
      append_le(out, brick.reserved_b, 2);
    } else {
      out += std::string(EMPTY_CELL_MARK) + "\r\n";
    }
  }
  out += level.backdrop + "\r\n";
  return out;
}
