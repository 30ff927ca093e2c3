// The ".zor" level format, read and written in one place: the parser that turns a file's bytes
// into a plain description (or the game's refusal), the writer that turns a description back
// into bytes; the brick field's fixed numbers are in brick_limits.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/brick_limits.h"
#include "level/little_endian.h"

constexpr const char* LEVEL_MAGIC = "ZORVA";
// The refusal of a file that does not start with the magic line.
constexpr const char* WRONG_FILE_TEXT = "ce fichier n'est pas une map cree avec tablarium !!";
constexpr const char* EMPTY_CELL_MARK = "__";

// The built-in picture a brick type is painted with: 1..7 use 1..7, 8..11 use 19..22; 0 for none.
int brick_picture_number(int type);
// The height-trim table; `previous` for a pair it has no entry for.
int height_trim_for(int field_width, int brick_height, int previous);

struct LevelBrick {
  int cell = 0;                 // index of the cell record that holds the brick, row-major
  std::string cell_text = "b";  // any text but "__"; the game ignores it
  int type = 0;                 // 1..11 have pictures; 7 cannot be broken by the ball
  int x = 0, y = 0;             // collision position, field pixels (int16 in the file)
  int reserved_a = 0, reserved_b = 0;
};

struct LevelDescription {
  int field_width = 800, field_height = 600;
  int brick_width = 32, brick_height = 16;
  int height_trim = 0;             // as the parser found it, from the trim of the level before
  std::vector<LevelBrick> bricks;  // in file order (increasing cell)
  std::string backdrop;            // picture file name, empty = none
};

// The grid the cell records fill: single-precision quotients truncated, 0 for a size of 0 or less.
int grid_columns_of(const LevelDescription& level);
int grid_rows_of(const LevelDescription& level);
int64_t grid_cells_of(const LevelDescription& level);

struct ParsedLevel {
  LevelDescription level;
  std::string refusal;  // empty when the game plays the file, else the text of its "ERREUR" box
};

// Reads a level file's bytes as the game does (a file that ends early reads as zeros and empty
// lines). `previous_trim` is the height trim of the level before; `opens_screen` says this load
// makes the screen, the only load a field without a screen row is refused on. `file_name` goes
// into the refusal text.
ParsedLevel parse_level(const std::string& bytes, const std::string& file_name, int previous_trim, bool opens_screen);
// The file image with CR LF line ends; bricks in increasing, distinct cells inside the grid (any
// others are left out).
std::string write_level(const LevelDescription& level);
