// The level tool's pieces: the ".zor" reader and writer, the readable text form a level maker
// writes (compiled into ".zor", and dumped back from one), the checks and the PNG renderer.
// The reader follows the game's own rules byte for byte, so what the tool says is what the game does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZorBrick {
  int cell = 0;                 // index of the cell record that holds the brick, row-major
  std::string cell_text = "b";  // any text but "__"; the game ignores it
  int type = 0;                 // 1..11 have pictures; 7 cannot be broken by the ball
  int x = 0, y = 0;             // collision position, field pixels (int16 in the file)
  int reserved_a = 0, reserved_b = 0;
};

struct ZorLevel {
  int field_width = 800, field_height = 600;
  int brick_width = 32, brick_height = 16;
  std::vector<ZorBrick> bricks;  // in file order (increasing cell)
  std::string backdrop;          // picture file name, empty = none
  int grid_columns() const;
  int grid_rows() const;
  int64_t grid_cells() const;
};

int height_trim_for(int field_width, int brick_height, int previous);
// The game's height-trim table; `previous` for a pair it has no entry for.

constexpr int TOOL_MAX_BRICKS = 1001;
constexpr int TOOL_MAX_FIELD_SIDE = 4096;

// ---- .zor files

bool read_zor(const std::string& bytes, ZorLevel& level, std::string& error);
// Reads a level as the game does (ends early = zeros and empty lines); false with the reason when the game would refuse
// it.
std::string write_zor(const ZorLevel& level);
// The file image, CR LF line ends; bricks must be in increasing, distinct cells inside the grid.

// ---- the text form

bool compile_text(const std::string& text, ZorLevel& level, std::string& error);
// Parses a level description; false with "line N: ..." on the first mistake.
std::string dump_text(const ZorLevel& level, const std::string& original_bytes);
// A description that compiles back to original_bytes whenever a description can say it.

// ---- checks

struct CheckReport {
  std::vector<std::string> findings;  // one line each, for a level maker
  bool cannot_be_cleared = false;
};

CheckReport check_level(const ZorLevel& level, const std::string& level_folder);
// Everything worth knowing about a level; the backdrop is looked up in level_folder.

// ---- pictures

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row-major
};

RgbImage render_level(const ZorLevel& level, const std::string& level_folder);
// The first frame of play as the game composes it (backdrop, bricks 4 px left), without stars or ball.
std::string encode_png(const RgbImage& image);
// An 8-bit RGB PNG, written by the asset generator's PNG writer.

std::string read_whole_file(const std::string& path, bool& ok);
bool write_whole_file(const std::string& path, const std::string& bytes);
