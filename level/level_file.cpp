// The level loader: reads nivoN.zor through the file service, has the level parser turn its
// bytes into a description, and does what only the game does with it: the game record, one
// painted sprite per brick, the backdrop picture, and the window on the first load of a run.
#include <cstdio>
#include <string>

#include "level/level.h"
#include "level/level_format.h"
#include "platform/platform.h"
#include "shell/display.h"
#include "shell/files/file_names.h"
#include "shell/files/game_files.h"
#include "shell/main_loop.h"
#include "shell/state/game_state.h"

namespace {

[[noreturn]] void refuse(const std::string& text) {
  platform_message_box("ERREUR", text.c_str());
  end_program();
}

void make_brick_sprites(const LevelDescription& level) {
  game.brick_count = 0;
  for (const LevelBrick& brick : level.bricks) {
    const int k = game.brick_count;
    sprite_create(k, game.brick_width, game.brick_height);
    if (brick_picture_number(brick.type) != 0) sprite_paint_picture(k, game.brick_picture[brick.type], 0, 0);
    if (brick.type == INDESTRUCTIBLE_TYPE) game.indestructible_count += 1;
    game.brick_type[k] = brick.type;
    game.brick_x[k] = brick.x;
    game.brick_y[k] = brick.y;
    game.brick_count += 1;
  }
}

}  // namespace

void load_level() {
  game.indestructible_count = 0;
  std::string path = level_file_path(game.level_file_name);
  // The largest grid (4096 x 4096 cells of "__" and CR LF) takes 64 MiB; bytes past the file
  // service's limit are read as the end of the file, so a huge file costs bounded memory.
  std::string bytes;
  if (file_read_whole(path.c_str(), bytes) < 0) refuse("c'etait le dernier nivo !!");
  ParsedLevel parsed = parse_level(bytes, path, game.height_trim, game.window_open == 0);
  // A damaged level of the player's does not end his game where the game has a level of its own.
  const std::string bundled =
      parsed.refusal.empty() ? "" : bundled_level_instead(path, game.level_file_name, parsed.refusal);
  if (!bundled.empty()) {
    path = bundled;
    if (file_read_whole(path.c_str(), bytes) < 0) refuse("c'etait le dernier nivo !!");
    parsed = parse_level(bytes, path, game.height_trim, game.window_open == 0);
  }
  // That box has its one fixed line; which file it was goes to standard error, so a player who
  // keeps levels in more than one place can tell.
  if (parsed.refusal == WRONG_FILE_TEXT)
    std::fprintf(stderr, "pavolta : %s n'est pas un niveau du jeu\n", printable_text(path).c_str());
  if (!parsed.refusal.empty()) refuse(parsed.refusal);
  const LevelDescription& level = parsed.level;

  game.field_width = level.field_width;
  game.field_height = level.field_height;
  game.brick_width = level.brick_width;
  game.brick_height = level.brick_height;
  game.height_trim = level.height_trim;
  game.grid_columns = grid_columns_of(level);
  game.grid_rows = grid_rows_of(level);
  game.grid_cells = game.grid_columns * game.grid_rows;

  // Entries past MAX_BRICKS can never hold a brick, so a large, mostly empty grid costs no more.
  const int entries = (game.grid_cells < MAX_BRICKS ? game.grid_cells : MAX_BRICKS) + 2;
  for (auto* table : {&game.brick_x, &game.brick_y, &game.brick_type}) table->assign(entries, 0);

  if (game.window_open == 0) open_display(game.field_width, game.field_height - game.height_trim);
  make_brick_sprites(level);

  game.backdrop_file_name = level.backdrop;
  if (!game.backdrop_file_name.empty())
    picture_load_file(BACKDROP_IMAGE, backdrop_file_path(path, game.backdrop_file_name).c_str());
}
