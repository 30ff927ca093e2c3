// The software compositor: the back buffer, numbered sprites and 3D sprites, pictures, opaque and
// translucent drawing, and the pixel-exact contact test. The same code draws in the real game,
// in the headless twin and in the level tool's renderer.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/software/software.h"

namespace {

constexpr int PICTURE_NUMBER_LIMIT = 10000;
constexpr int MAX_SPRITE_SIDE = 4096;

struct Compositor {
  Surface screen;
  std::vector<std::unique_ptr<Surface>> sprites = std::vector<std::unique_ptr<Surface>>(SPRITE_NUMBER_LIMIT);
  std::vector<int> sprite3d_source = std::vector<int>(SPRITE_NUMBER_LIMIT, -1);
  std::vector<std::unique_ptr<Surface>> pictures = std::vector<std::unique_ptr<Surface>>(PICTURE_NUMBER_LIMIT);
  std::string program_folder;
};

Compositor& compositor() {
  static Compositor instance;
  return instance;
}

bool valid_sprite_number(int number) { return number >= 0 && number < SPRITE_NUMBER_LIMIT; }
bool valid_picture_number(int number) { return number > 0 && number < PICTURE_NUMBER_LIMIT; }

Surface* sprite_pixels(int number) {
  return valid_sprite_number(number) ? compositor().sprites[number].get() : nullptr;
}

// The part of a source rectangle at (x, y) that lands on a target, as offsets into both.
struct ClipRect {
  int source_x, source_y, target_x, target_y, width, height;
};

bool clip(const Surface& source, const Surface& target, int x, int y, ClipRect& out) {
  int left = std::max(0, -x);
  int top = std::max(0, -y);
  int right = std::min(source.width, target.width - x);
  int bottom = std::min(source.height, target.height - y);
  if (right <= left || bottom <= top) return false;
  out = {left, top, x + left, y + top, right - left, bottom - top};
  return true;
}

}  // namespace

Surface& screen_surface() { return compositor().screen; }

void software_open_screen(int width, int height) {
  Surface& screen = compositor().screen;
  screen.width = std::clamp(width, 0, MAX_SPRITE_SIDE);
  screen.height = std::clamp(height, 0, MAX_SPRITE_SIDE);
  screen.pixels.assign(std::size_t(screen.width) * screen.height, 0);
}

const Surface* sprite_surface(int number) { return sprite_pixels(number); }

const Surface* picture_surface(int number) {
  return valid_picture_number(number) ? compositor().pictures[number].get() : nullptr;
}

void set_program_folder(const std::string& folder) { compositor().program_folder = folder; }

void software_reset() {
  Compositor& c = compositor();
  c.screen = Surface();
  for (auto& sprite : c.sprites) sprite.reset();
  std::fill(c.sprite3d_source.begin(), c.sprite3d_source.end(), -1);
  for (auto& picture : c.pictures) picture.reset();
  close_all_files();
}

void blit_opaque(const Surface& source, Surface& target, int x, int y) {
  ClipRect r;
  if (!clip(source, target, x, y, r)) return;
  for (int row = 0; row < r.height; ++row) {
    const uint32_t* from = &source.pixels[std::size_t(r.source_y + row) * source.width + r.source_x];
    uint32_t* to = &target.pixels[std::size_t(r.target_y + row) * target.width + r.target_x];
    std::copy(from, from + r.width, to);
  }
}

void blit_translucent(const Surface& source, Surface& target, int x, int y, int opacity) {
  ClipRect r;
  if (!clip(source, target, x, y, r)) return;
  const uint32_t a = uint32_t(std::clamp(opacity, 0, 255));
  for (int row = 0; row < r.height; ++row) {
    const uint32_t* from = &source.pixels[std::size_t(r.source_y + row) * source.width + r.source_x];
    uint32_t* to = &target.pixels[std::size_t(r.target_y + row) * target.width + r.target_x];
    for (int col = 0; col < r.width; ++col) {
      const uint32_t s = from[col];
      if (s == 0) continue;
      to[col] = blend_pixel(s, to[col], a);
    }
  }
}

// ---- sprites --------------------------------------------------------------------------------

int sprite_create(int number, int width, int height) {
  Compositor& c = compositor();
  if (!valid_sprite_number(number) || c.screen.width == 0) return 0;
  if (width <= 0 || height <= 0 || width > MAX_SPRITE_SIDE || height > MAX_SPRITE_SIDE) return 0;
  auto sprite = std::make_unique<Surface>();
  sprite->width = width;
  sprite->height = height;
  sprite->pixels.assign(std::size_t(width) * height, 0);
  c.sprites[number] = std::move(sprite);
  return 1;
}

int sprite_exists(int number) { return sprite_pixels(number) != nullptr ? 1 : 0; }

void sprite_paint_picture(int sprite, int picture_handle, int x, int y) {
  Surface* target = sprite_pixels(sprite);
  const Surface* picture = picture_surface(picture_handle);
  if (target && picture) blit_opaque(*picture, *target, x, y);
}

void sprite_fill_rect(int sprite, int x, int y, int width, int height, int red, int green, int blue) {
  Surface* target = sprite_pixels(sprite);
  if (!target) return;
  const int left = std::max(0, x), top = std::max(0, y);
  const int right = std::min(target->width, x + std::max(0, width));
  const int bottom = std::min(target->height, y + std::max(0, height));
  const uint32_t colour = rgb(red, green, blue);
  for (int row = top; row < bottom; ++row)
    for (int col = left; col < right; ++col) target->pixels[std::size_t(row) * target->width + col] = colour;
}

void sprite_draw(int sprite, int x, int y) {
  const Surface* source = sprite_pixels(sprite);
  if (source) blit_opaque(*source, compositor().screen, x, y);
}

int sprite_contact(int sprite_a, int x_a, int y_a, int sprite_b, int x_b, int y_b) {
  const Surface* a = sprite_pixels(sprite_a);
  const Surface* b = sprite_pixels(sprite_b);
  if (!a || !b) return 0;
  // 64-bit edges: positions come from level files and may be anywhere.
  const int64_t left = std::max<int64_t>(x_a, x_b);
  const int64_t top = std::max<int64_t>(y_a, y_b);
  const int64_t right = std::min<int64_t>(int64_t(x_a) + a->width, int64_t(x_b) + b->width);
  const int64_t bottom = std::min<int64_t>(int64_t(y_a) + a->height, int64_t(y_b) + b->height);
  if (right <= left || bottom <= top) return 0;  // apart, or edges only touching
  for (int64_t y = top; y < bottom; ++y) {
    const uint32_t* row_a = &a->pixels[std::size_t(y - y_a) * a->width];
    const uint32_t* row_b = &b->pixels[std::size_t(y - y_b) * b->width];
    for (int64_t x = left; x < right; ++x)
      if (row_a[x - x_a] != 0 && row_b[x - x_b] != 0) return 1;
  }
  return 0;
}

void sprite3d_create(int number, int sprite) {
  if (valid_sprite_number(number) && sprite_pixels(sprite)) compositor().sprite3d_source[number] = sprite;
}

void begin_scene_3d() {}
void end_scene_3d() {}

void sprite3d_draw(int number, int x, int y, int opacity) {
  if (!valid_sprite_number(number)) return;
  const Surface* source = sprite_pixels(compositor().sprite3d_source[number]);
  if (source) blit_translucent(*source, compositor().screen, x, y, opacity);
}

// ---- screen ---------------------------------------------------------------------------------

void platform_clear_screen(int red, int green, int blue) {
  Surface& screen = compositor().screen;
  const uint32_t colour = rgb(red, green, blue);
  if (colour == 0 && !screen.pixels.empty()) {  // every frame ends with this
    std::memset(screen.pixels.data(), 0, screen.pixels.size() * sizeof(uint32_t));
    return;
  }
  std::fill(screen.pixels.begin(), screen.pixels.end(), colour);
}

void move_pointer(int& x, int& y, int motion_x, int motion_y) {
  const Surface& screen = compositor().screen;
  x = std::clamp(x + motion_x, 0, std::max(1, screen.width) - 1);
  y = std::clamp(y + motion_y, 0, std::max(1, screen.height) - 1);
}

int platform_screen_width() { return compositor().screen.width; }
int platform_screen_height() { return compositor().screen.height; }

// ---- pictures -------------------------------------------------------------------------------

int picture_register_bmp(int number, const unsigned char* data, std::size_t size) {
  if (!valid_picture_number(number) || data == nullptr) return 0;
  auto picture = std::make_unique<Surface>();
  if (!decode_bmp(data, size, *picture)) return 0;
  compositor().pictures[number] = std::move(picture);
  return number;
}

int picture_load_file(int number, const char* file_name) {
  if (!valid_picture_number(number)) return 0;
  Compositor& c = compositor();
  c.pictures[number].reset();
  std::string path = file_name ? file_name : "";
  if (path.empty()) return 0;
  if (path[0] != '/' && !c.program_folder.empty()) path = c.program_folder + "/" + path;
  recording_file_read(file_name, path);
  auto picture = std::make_unique<Surface>();
  if (!decode_picture_file(path, *picture)) return 0;
  c.pictures[number] = std::move(picture);
  return number;
}

void picture_free(int number) {
  if (valid_picture_number(number)) compositor().pictures[number].reset();
}

int picture_handle(int number) { return picture_surface(number) ? number : 0; }

void picture_draw(int picture_handle, int x, int y) {
  const Surface* picture = picture_surface(picture_handle);
  if (picture) blit_opaque(*picture, compositor().screen, x, y);
}
