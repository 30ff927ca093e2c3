// Drawing a level to a PNG picture with the game's own software compositor: the backdrop, then
// every brick sprite painted with its type's built-in picture, drawn 4 px left as in play.
#include <algorithm>

#include "assets/builtin_assets.h"
#include "platform/platform.h"
#include "platform/software/software.h"
#include "tools/levels/level_tool.h"

namespace {

constexpr int BACKDROP = 2000;
const int PICTURE_OF_TYPE[12] = {0, 1, 2, 3, 4, 5, 6, 7, 19, 20, 21, 22};

// Stand-in colours for a build whose brick pictures are not there.
const uint32_t STAND_IN[12] = {0,        0x7fdf2f, 0xf0a0c0, 0xe0b030, 0x30b0b0, 0xd030c0,
                               0x70a040, 0xb0b0b8, 0x207030, 0x6060e0, 0xe0c020, 0x9040d0};

void paint_brick(int sprite, int type, int width, int height) {
  if (type < 1 || type > 11) return;  // stays black, as in the game
  const int picture = picture_handle(PICTURE_OF_TYPE[type]);
  if (picture) {
    sprite_paint_picture(sprite, picture, 0, 0);
    return;
  }
  const uint32_t c = STAND_IN[type];
  sprite_fill_rect(sprite, 1, 1, std::min(width, 32) - 2, std::min(height, 16) - 2, int(c >> 16), int(c >> 8 & 255),
                   int(c & 255));
}

}  // namespace

RgbImage render_level(const ZorLevel& level, const std::string& level_folder) {
  software_reset();
  for (int i = 0; i < BUILTIN_PICTURE_COUNT; ++i)
    picture_register_bmp(BUILTIN_PICTURES[i].number, BUILTIN_PICTURES[i].data, BUILTIN_PICTURES[i].size);
  const int trim = std::max(0, height_trim_for(level.field_width, level.brick_height, 0));
  software_open_screen(level.field_width, std::max(1, level.field_height - trim));
  set_program_folder(level_folder);
  if (!level.backdrop.empty() && picture_load_file(BACKDROP, level.backdrop.c_str()))
    picture_draw(picture_handle(BACKDROP), 0, 0);
  for (std::size_t k = 0; k < level.bricks.size(); ++k) {
    const ZorBrick& b = level.bricks[k];
    sprite_create(int(k), level.brick_width, level.brick_height);
    paint_brick(int(k), b.type, level.brick_width, level.brick_height);
    sprite_draw(int(k), b.x - 4, b.y);
  }
  const Surface& screen = screen_surface();
  RgbImage image{screen.width, screen.height, screen.pixels};
  software_reset();
  return image;
}
