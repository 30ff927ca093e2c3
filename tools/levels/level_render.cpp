// Drawing a level to a PNG picture with the game's own software compositor: the backdrop, then
// every brick sprite painted with its type's built-in picture, drawn BRICK_DRAW_SHIFT px left as in play.
#include <algorithm>

#include "assets/builtin_assets.h"
#include "platform/platform.h"
#include "platform/software/software.h"
#include "shell/game_state.h"
#include "tools/levels/level_tool.h"

RgbImage render_level(const LevelDescription& level, const std::string& level_folder) {
  software_reset();
  for (int i = 0; i < BUILTIN_PICTURE_COUNT; ++i)
    picture_register_bmp(BUILTIN_PICTURES[i].number, BUILTIN_PICTURES[i].data, BUILTIN_PICTURES[i].size);
  const int trim = std::max(0, height_trim_for(level.field_width, level.brick_height, 0));
  software_open_screen(level.field_width, std::max(1, level.field_height - trim));
  set_program_folder(level_folder);
  if (!level.backdrop.empty() && picture_load_file(BACKDROP_IMAGE, level.backdrop.c_str()))
    picture_draw(picture_handle(BACKDROP_IMAGE), 0, 0);
  for (std::size_t k = 0; k < level.bricks.size(); ++k) {
    const LevelBrick& b = level.bricks[k];
    sprite_create(int(k), level.brick_width, level.brick_height);
    // A type without a picture stays black, as in the game.
    const int picture = brick_picture_number(b.type);
    if (picture != 0) sprite_paint_picture(int(k), picture_handle(picture), 0, 0);
    sprite_draw(int(k), b.x - BRICK_DRAW_SHIFT, b.y);
  }
  const Surface& screen = screen_surface();
  RgbImage image{screen.width, screen.height, screen.pixels};
  software_reset();
  return image;
}
