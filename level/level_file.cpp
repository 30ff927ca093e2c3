// The level loader: reads a ".zor" level file strictly in sequence (magic line, field and brick
// sizes, one record per grid cell, backdrop name), builds the brick tables and paints one sprite
// per brick. The first load of a run also opens the window at the level's size.
#include <cstdint>
#include <string>

#include "level/level.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "shell/shell.h"

namespace {

// The back buffer and every sprite stop at 4096 pixels a side; that still holds the widest
// desktop a player is likely to have (3840 wide), and keeps the screen under 64 MiB.
constexpr int MAX_FIELD_SIDE = 4096;

struct HeightTrim {
  int field_width, trim_for_8, trim_for_16, trim_for_32;
};

const HeightTrim HEIGHT_TRIMS[] = {
    {640, 8, 16, 32},
    {800, 0, 8, 24},
    {1024, 0, 8, 24},
};

// Any other width or brick height keeps the trim of the level before.
void set_height_trim() {
  for (const HeightTrim& row : HEIGHT_TRIMS) {
    if (row.field_width != game.field_width) continue;
    if (game.brick_height == 8) game.height_trim = row.trim_for_8;
    if (game.brick_height == 16) game.height_trim = row.trim_for_16;
    if (game.brick_height == 32) game.height_trim = row.trim_for_32;
  }
}

[[noreturn]] void refuse(const std::string& text) {
  message_box("ERREUR", text.c_str());
  end_program();
}

[[noreturn]] void refuse_level(const std::string& what) {
  refuse("le fichier " + level_file_path(game.level_file_name) + " est refusé : " + what + " !!");
}

std::string size_text(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// Sizes the grid cannot be built from are refused before anything is computed from them.
void check_sizes() {
  if (game.brick_width <= 0 || game.brick_height <= 0)
    refuse_level("la taille des briques (" + size_text(game.brick_width, game.brick_height) + ") n'est pas valable");
  if (game.field_width <= 0 || game.field_height <= 0 || game.field_width > MAX_FIELD_SIDE ||
      game.field_height > MAX_FIELD_SIDE)
    refuse_level("la taille du terrain (" + size_text(game.field_width, game.field_height) + ") n'est pas valable");
  if (game.field_height - game.height_trim <= 0)
    refuse_level("le terrain (" + size_text(game.field_width, game.field_height) + ") ne laisse aucune ligne d'écran");
}

// An empty cell takes at least its two underscores, and at most MAX_BRICKS cells may be bricks
// (a brick past the end of the file takes no byte at all): a grid larger than that cannot be
// read from this file without overflowing the brick sprites.
void check_grid(long long length) {
  const long long most_cells = length / 2 + MAX_BRICKS;
  if (game.grid_cells > most_cells)
    refuse_level("la grille de " + std::to_string(game.grid_cells) + " cases ne tient pas dans ses " +
                 std::to_string(length) + " octets");
}

void read_cells(int file) {
  game.brick_count = 0;
  for (int row = 0; row < game.grid_rows; ++row) {
    for (int column = 0; column < game.grid_columns; ++column) {
      if (file_read_line(file) == EMPTY_CELL_MARK) continue;
      const int type = file_read_int8(file);
      // Sprite 1001 is the first star: one more brick would paint over it.
      if (game.brick_count >= MAX_BRICKS)
        refuse_level("il contient plus de " + std::to_string(MAX_BRICKS) + " briques");
      const int k = game.brick_count;
      sprite_create(k, game.brick_width, game.brick_height);
      if (type >= 1 && type <= BRICK_TYPE_COUNT) sprite_paint_picture(k, game.brick_picture[type], 0, 0);
      if (type == INDESTRUCTIBLE_TYPE) game.indestructible_count += 1;
      game.brick_type[k] = type;
      game.brick_x[k] = file_read_int16(file);
      game.brick_y[k] = file_read_int16(file);
      file_read_int16(file);  // two reserved words
      file_read_int16(file);
      game.brick_count += 1;
    }
  }
}

}  // namespace

std::string level_file_name_for(int level_number) { return "nivo" + std::to_string(level_number) + ".zor"; }

void load_level() {
  game.indestructible_count = 0;
  const std::string path = level_file_path(game.level_file_name);
  const int file = file_open_read(path.c_str());
  if (file == 0) refuse("c'etait le dernier nivo !!");
  if (file_read_line(file) != LEVEL_MAGIC) refuse("ce fichier n'est pas une map cree avec tablarium !!");

  game.field_width = file_read_int32(file);
  game.field_height = file_read_int32(file);
  game.brick_width = file_read_int8(file);
  game.brick_height = file_read_int8(file);
  set_height_trim();
  check_sizes();
  // Both sides are at most 4096, so every quotient is exact enough and the product fits.
  game.grid_columns = int(float(game.field_width) / float(game.brick_width));
  game.grid_rows = int(float(game.field_height) / float(game.brick_height));
  game.grid_cells = game.grid_columns * game.grid_rows;
  check_grid(file_length(file));

  // Entries past MAX_BRICKS can never hold a brick, so a large, mostly empty grid costs no more.
  const int entries = (game.grid_cells < MAX_BRICKS ? game.grid_cells : MAX_BRICKS) + 2;
  for (auto* table : {&game.brick_x, &game.brick_y, &game.brick_type}) table->assign(entries, 0);

  if (game.window_open == 0) open_display(game.field_width, game.field_height - game.height_trim);
  read_cells(file);

  game.backdrop_file_name = file_read_line(file);
  if (!game.backdrop_file_name.empty())
    picture_load_file(BACKDROP_IMAGE, backdrop_file_path(path, game.backdrop_file_name).c_str());
  file_close(file);
}
