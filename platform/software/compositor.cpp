// The software compositor: the back buffer, numbered sprites and 3D sprites, pictures, opaque and
// translucent drawing, and the pixel-exact contact test. The same code draws in the real game,
// in the headless twin and in the level tool's renderer. Every frame is drawn anew over a clear
// or a backdrop, so the back buffer remembers what lies under the last frame's drawings and puts
// back only those places instead of refilling and recopying the whole screen. Where nobody looks
// at every frame (the level tool's check, the replayer) drawing can wait until a frame is looked
// at, or be left out altogether.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/platform.h"
#include "platform/software/software.h"

namespace {

constexpr int PICTURE_NUMBER_LIMIT = 10000;
constexpr int MAX_SPRITE_SIDE = 4096;

// What the back buffer holds under the frame's drawings: one colour, or a picture covering the
// whole screen; `drawn` lists the places drawn over it since.
enum BaseKind { BASE_NONE, BASE_COLOUR, BASE_PICTURE };
constexpr std::size_t MAX_DRAWN_RECTS = 8192;  // past this a whole-screen refill is as cheap

// A drawing kept for later, with the pixels its sprite or picture had when it was asked for.
enum DrawKind { DRAW_CLEAR, DRAW_OPAQUE, DRAW_TRANSLUCENT };
struct DrawCommand {
  DrawKind kind;
  std::shared_ptr<const Surface> source;  // none for a clear
  int x, y;
  int opacity;      // translucent only
  uint32_t colour;  // clear only
  bool covers;      // it hides the whole screen: nothing before it shows
};
// Kept drawings past this many are done at the next flip, so a long run holds little.
constexpr std::size_t MAX_WAITING_DRAWINGS = 1 << 16;

struct Compositor {
  Surface screen;
  BaseKind base = BASE_NONE;
  uint32_t base_colour = 0;
  int base_picture = 0, base_x = 0, base_y = 0;
  unsigned base_generation = 0;
  std::vector<ScreenRect> drawn;
  long long drawn_area = 0;         // pixels in `drawn`, overlaps counted twice
  std::vector<ScreenRect> changed;  // places whose pixels changed since the last frame was shown
  bool all_changed = true;          // or the whole screen did
  bool clear_pending = false;       // a clear asked for and not yet done: a backdrop may make it moot
  uint32_t clear_colour = 0;
  unsigned picture_generation = 0;  // changes whenever any picture does
  // A kept drawing shares its sprite's pixels; painting that sprite again makes it a copy of its own.
  std::vector<std::shared_ptr<Surface>> sprites = std::vector<std::shared_ptr<Surface>>(SPRITE_NUMBER_LIMIT);
  std::vector<int> sprite3d_source = std::vector<int>(SPRITE_NUMBER_LIMIT, -1);
  std::vector<std::shared_ptr<Surface>> pictures = std::vector<std::shared_ptr<Surface>>(PICTURE_NUMBER_LIMIT);

  ComposeMode mode = COMPOSE_EVERY_FRAME;
  // When composing on demand: the screen's pixels are `screen` with `waiting` drawn over it in
  // order, and the frame shown last is `screen` with the first `shown_count` of them.
  std::vector<DrawCommand> waiting;
  std::size_t shown_count = 0;
  bool shown_apart = false;  // the shown frame had to be set aside in `shown` (someone drew meanwhile)
  // When composing every frame: the frame shown last, kept up to date place by place.
  Surface shown;
  long long pixels_composed = 0, pixels_copied_for_shown = 0;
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

// A sprite about to be painted: a kept drawing that shows it keeps the pixels it had.
Surface* sprite_to_paint(int number) {
  if (!valid_sprite_number(number) || !compositor().sprites[number]) return nullptr;
  std::shared_ptr<Surface>& sprite = compositor().sprites[number];
  if (sprite.use_count() > 1) sprite = std::make_shared<Surface>(*sprite);
  return sprite.get();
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

void fill_rect(Surface& target, const ScreenRect& r, uint32_t colour) {
  compositor().pixels_composed += (long long)r.width * r.height;
  for (int row = r.y; row < r.y + r.height; ++row)
    fill_pixels(&target.pixels[std::size_t(row) * target.width + r.x], std::size_t(r.width), colour);
}

// Putting back many small places costs more than one sweep of the whole screen.
bool few_places_drawn() {
  const Compositor& c = compositor();
  return c.drawn_area * 4 < static_cast<long long>(c.screen.width) * c.screen.height;
}

void forget_drawn() {
  compositor().drawn.clear();
  compositor().drawn_area = 0;
}

void note_changed(const ScreenRect& r) {
  Compositor& c = compositor();
  if (c.all_changed) return;
  if (c.changed.size() >= MAX_DRAWN_RECTS) {
    c.all_changed = true;
    c.changed.clear();
    return;
  }
  c.changed.push_back(r);
}

void note_all_changed() {
  compositor().all_changed = true;
  compositor().changed.clear();
}

void fill_screen(Surface& screen, uint32_t colour) {
  if (screen.pixels.empty()) return;
  compositor().pixels_composed += (long long)screen.pixels.size();
  fill_pixels(screen.pixels.data(), screen.pixels.size(), colour);
}

// Does a pending clear: only the places drawn since the last clear to the same colour, when
// that is what lies under them, else the whole screen.
void settle_clear() {
  Compositor& c = compositor();
  if (!c.clear_pending) return;
  c.clear_pending = false;
  if (c.base == BASE_COLOUR && c.base_colour == c.clear_colour && few_places_drawn()) {
    for (const ScreenRect& r : c.drawn) {
      fill_rect(c.screen, r, c.clear_colour);
      note_changed(r);
    }
  } else {
    fill_screen(c.screen, c.clear_colour);
    note_all_changed();
  }
  c.base = BASE_COLOUR;
  c.base_colour = c.clear_colour;
  forget_drawn();
}

// Notes a place about to be drawn over, clipped to the screen.
void note_drawn(int x, int y, int width, int height) {
  Compositor& c = compositor();
  const int left = std::max(0, x), top = std::max(0, y);
  const int right = std::min(c.screen.width, x + width), bottom = std::min(c.screen.height, y + height);
  if (right <= left || bottom <= top) return;
  note_changed({left, top, right - left, bottom - top});
  if (c.base == BASE_NONE) return;
  if (c.drawn.size() >= MAX_DRAWN_RECTS) {
    c.base = BASE_NONE;
    forget_drawn();
    return;
  }
  c.drawn.push_back({left, top, right - left, bottom - top});
  c.drawn_area += static_cast<long long>(right - left) * (bottom - top);
}

// The back buffer for a drawing at this place: any pending clear done first.
Surface& screen_to_draw(int x, int y, int width, int height) {
  settle_clear();
  note_drawn(x, y, width, height);
  return compositor().screen;
}

// A picture drawn opaque over the whole screen hides everything below it, the pending clear
// included: when it is the same picture at the same place as under the last frame, putting it
// back where that frame drew is enough.
bool draw_covering_picture(int handle, const Surface& picture, int x, int y) {
  Compositor& c = compositor();
  if (x > 0 || y > 0 || int64_t(x) + picture.width < c.screen.width || int64_t(y) + picture.height < c.screen.height)
    return false;
  const bool same_base = c.base == BASE_PICTURE && c.base_picture == handle && c.base_x == x && c.base_y == y &&
                         c.base_generation == c.picture_generation && few_places_drawn();
  if (same_base) {
    for (const ScreenRect& r : c.drawn) {
      for (int row = r.y; row < r.y + r.height; ++row) {
        const uint32_t* from = &picture.pixels[std::size_t(row - y) * picture.width + (r.x - x)];
        copy_pixels(&c.screen.pixels[std::size_t(row) * c.screen.width + r.x], from, std::size_t(r.width));
      }
      note_changed(r);
    }
  } else {
    blit_opaque(picture, c.screen, x, y);
    note_all_changed();
  }
  c.clear_pending = false;
  c.base = BASE_PICTURE;
  c.base_picture = handle;
  c.base_x = x;
  c.base_y = y;
  c.base_generation = c.picture_generation;
  forget_drawn();
  return true;
}

// ---- drawing on demand

bool covers_screen(int x, int y, int width, int height) {
  const Surface& screen = compositor().screen;
  return x <= 0 && y <= 0 && int64_t(x) + width >= screen.width && int64_t(y) + height >= screen.height;
}

bool reaches_screen(int x, int y, int width, int height) {
  const Surface& screen = compositor().screen;
  return int64_t(x) + width > 0 && int64_t(y) + height > 0 && x < screen.width && y < screen.height;
}

// A drawing asked for while composing on demand.
void keep_drawing(DrawKind kind, const std::shared_ptr<Surface>& source, int x, int y, int opacity) {
  if (!reaches_screen(x, y, source->width, source->height)) return;
  const bool covers = kind == DRAW_OPAQUE && covers_screen(x, y, source->width, source->height);
  compositor().waiting.push_back({kind, source, x, y, opacity, 0, covers});
}

// Does the kept drawings [from, to) on the screen's pixels, from the last that hides the rest.
void draw_kept(std::size_t from, std::size_t to) {
  Compositor& c = compositor();
  for (std::size_t i = to; i > from; --i)
    if (c.waiting[i - 1].covers) {
      from = i - 1;
      break;
    }
  for (std::size_t i = from; i < to; ++i) {
    const DrawCommand& d = c.waiting[i];
    if (d.kind == DRAW_CLEAR)
      fill_screen(c.screen, d.colour);
    else if (d.kind == DRAW_OPAQUE)
      blit_opaque(*d.source, c.screen, d.x, d.y);
    else
      blit_translucent(*d.source, c.screen, d.x, d.y, d.opacity);
  }
}

// The screen's pixels become the frame shown last; what came after it still waits.
void settle_shown() {
  Compositor& c = compositor();
  if (c.shown_apart || c.shown_count == 0) return;
  draw_kept(0, c.shown_count);
  c.waiting.erase(c.waiting.begin(), c.waiting.begin() + std::ptrdiff_t(c.shown_count));
  c.shown_count = 0;
}

// The screen's pixels become what every drawing asked for; the frame shown last is set aside
// when something was drawn after it.
void settle_waiting() {
  Compositor& c = compositor();
  if (c.waiting.empty()) return;
  if (!c.shown_apart && c.shown_count < c.waiting.size()) {
    settle_shown();
    copy_surface(c.shown, c.screen);
    c.pixels_copied_for_shown += (long long)c.screen.pixels.size();
    c.shown_apart = true;
  }
  draw_kept(0, c.waiting.size());
  c.waiting.clear();
  c.shown_count = 0;
}

}  // namespace

Surface& screen_surface() {
  settle_waiting();
  settle_clear();
  return compositor().screen;
}

Surface& screen_for_drawing(int x, int y, int width, int height) {
  if (compositor().mode != COMPOSE_EVERY_FRAME) {
    settle_waiting();
    return compositor().screen;
  }
  return screen_to_draw(x, y, width, height);
}

void set_compose_mode(ComposeMode mode) {
  Compositor& c = compositor();
  settle_waiting();
  settle_clear();
  c.mode = mode;
  // The places the every-frame compositor knows about are no longer known.
  c.base = BASE_NONE;
  forget_drawn();
  note_all_changed();
  c.shown = Surface();
  c.shown_apart = false;
}

void keep_shown_frame() {
  Compositor& c = compositor();
  if (c.mode == COMPOSE_NOTHING) return;
  if (c.mode == COMPOSE_WHEN_LOOKED_AT) {
    c.shown = Surface();
    c.shown_apart = false;
    c.shown_count = c.waiting.size();
    // Nothing drawn before the last drawing that hides the whole screen shows any more.
    for (std::size_t i = c.shown_count; i > 1; --i)
      if (c.waiting[i - 1].covers) {
        c.waiting.erase(c.waiting.begin(), c.waiting.begin() + std::ptrdiff_t(i - 1));
        c.shown_count -= i - 1;
        break;
      }
    if (c.waiting.size() > MAX_WAITING_DRAWINGS) settle_shown();
    return;
  }
  const std::vector<ScreenRect>* changes = screen_changes_since_shown();
  if (!changes || c.shown.width != c.screen.width || c.shown.height != c.screen.height) {
    copy_surface(c.shown, c.screen);
    c.pixels_copied_for_shown += (long long)c.screen.pixels.size();
  } else {
    for (const ScreenRect& r : *changes)
      for (int row = r.y; row < r.y + r.height; ++row) {
        const std::size_t at = std::size_t(row) * c.screen.width + r.x;
        copy_pixels(&c.shown.pixels[at], &c.screen.pixels[at], std::size_t(r.width));
        c.pixels_copied_for_shown += r.width;
      }
  }
  screen_shown();
}

const Surface& shown_frame() {
  Compositor& c = compositor();
  if (c.mode == COMPOSE_NOTHING) return c.screen;
  if (c.mode == COMPOSE_WHEN_LOOKED_AT && !c.shown_apart) {
    settle_shown();
    return c.screen;
  }
  return c.shown;
}

ComposeCounts compose_counts() { return {compositor().pixels_composed, compositor().pixels_copied_for_shown}; }

const std::vector<ScreenRect>* screen_changes_since_shown() {
  settle_clear();
  const Compositor& c = compositor();
  long long area = 0;
  for (const ScreenRect& r : c.changed) area += static_cast<long long>(r.width) * r.height;
  // Many scattered places cost more to copy one by one than the whole screen at once.
  if (c.all_changed || area * 2 > static_cast<long long>(c.screen.width) * c.screen.height) return nullptr;
  return &c.changed;
}

void screen_shown() {
  compositor().all_changed = false;
  compositor().changed.clear();
}

void software_open_screen(int width, int height) {
  Compositor& c = compositor();
  Surface& screen = c.screen;
  screen.width = std::clamp(width, 0, MAX_SPRITE_SIDE);
  screen.height = std::clamp(height, 0, MAX_SPRITE_SIDE);
  screen.pixels.assign(std::size_t(screen.width) * screen.height, 0);
  c.waiting.clear();
  c.shown_count = 0;
  c.shown_apart = false;
  c.base = BASE_COLOUR;
  c.base_colour = 0;
  forget_drawn();
  note_all_changed();
  c.clear_pending = false;
}

const Surface* sprite_surface(int number) { return sprite_pixels(number); }

const Surface* picture_surface(int number) {
  return valid_picture_number(number) ? compositor().pictures[number].get() : nullptr;
}

void software_reset() {
  Compositor& c = compositor();
  c.screen = Surface();
  c.base = BASE_NONE;
  forget_drawn();
  note_all_changed();
  c.clear_pending = false;
  c.mode = COMPOSE_EVERY_FRAME;
  c.waiting.clear();
  c.shown_count = 0;
  c.shown_apart = false;
  c.shown = Surface();
  c.picture_generation += 1;
  for (auto& sprite : c.sprites) sprite.reset();
  std::fill(c.sprite3d_source.begin(), c.sprite3d_source.end(), -1);
  for (auto& picture : c.pictures) picture.reset();
  close_all_files();
}

void blit_opaque(const Surface& source, Surface& target, int x, int y) {
  ClipRect r;
  if (!clip(source, target, x, y, r)) return;
  if (&target == &compositor().screen) compositor().pixels_composed += (long long)r.width * r.height;
  for (int row = 0; row < r.height; ++row) {
    const uint32_t* from = &source.pixels[std::size_t(r.source_y + row) * source.width + r.source_x];
    uint32_t* to = &target.pixels[std::size_t(r.target_y + row) * target.width + r.target_x];
    copy_pixels(to, from, std::size_t(r.width));
  }
}

void blit_translucent(const Surface& source, Surface& target, int x, int y, int opacity) {
  ClipRect r;
  if (!clip(source, target, x, y, r)) return;
  const uint32_t a = uint32_t(std::clamp(opacity, 0, 255));
  if (&target == &compositor().screen) compositor().pixels_composed += (long long)r.width * r.height;
  for (int row = 0; row < r.height; ++row) {
    const uint32_t* from = &source.pixels[std::size_t(r.source_y + row) * source.width + r.source_x];
    uint32_t* to = &target.pixels[std::size_t(r.target_y + row) * target.width + r.target_x];
    // Black is transparent: chosen, not branched on, so that the row vectorises.
    for (int col = 0; col < r.width; ++col) {
      const uint32_t s = from[col], t = to[col];
      to[col] = s == 0 ? t : blend_pixel(s, t, a);
    }
  }
}

// ---- sprites --------------------------------------------------------------------------------

int sprite_create(int number, int width, int height) {
  Compositor& c = compositor();
  if (!valid_sprite_number(number) || c.screen.width == 0) return 0;
  if (width <= 0 || height <= 0 || width > MAX_SPRITE_SIDE || height > MAX_SPRITE_SIDE) return 0;
  auto sprite = std::make_shared<Surface>();
  sprite->width = width;
  sprite->height = height;
  sprite->pixels.assign(std::size_t(width) * height, 0);
  c.sprites[number] = std::move(sprite);
  return 1;
}

int sprite_exists(int number) { return sprite_pixels(number) != nullptr ? 1 : 0; }

void sprite_paint_picture(int sprite, int picture_handle, int x, int y) {
  const Surface* picture = picture_surface(picture_handle);
  if (!sprite_pixels(sprite) || !picture) return;
  blit_opaque(*picture, *sprite_to_paint(sprite), x, y);
}

void sprite_fill_rect(int sprite, int x, int y, int width, int height, int red, int green, int blue) {
  Surface* target = sprite_to_paint(sprite);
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
  if (!source || compositor().mode == COMPOSE_NOTHING) return;
  if (compositor().mode == COMPOSE_WHEN_LOOKED_AT)
    keep_drawing(DRAW_OPAQUE, compositor().sprites[sprite], x, y, 255);
  else
    blit_opaque(*source, screen_to_draw(x, y, source->width, source->height), x, y);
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

void sprite3d_begin_scene() {}
void sprite3d_end_scene() {}

void sprite3d_draw(int number, int x, int y, int opacity) {
  if (!valid_sprite_number(number)) return;
  const int sprite = compositor().sprite3d_source[number];
  const Surface* source = sprite_pixels(sprite);
  if (!source || compositor().mode == COMPOSE_NOTHING) return;
  if (compositor().mode == COMPOSE_WHEN_LOOKED_AT)
    keep_drawing(DRAW_TRANSLUCENT, compositor().sprites[sprite], x, y, opacity);
  else
    blit_translucent(*source, screen_to_draw(x, y, source->width, source->height), x, y, opacity);
}

// ---- screen ---------------------------------------------------------------------------------

// Every frame ends with this; it is done when the next drawing comes, and not at all when that
// drawing is a backdrop that covers the whole screen.
void platform_clear_screen(int red, int green, int blue) {
  Compositor& c = compositor();
  if (c.mode == COMPOSE_NOTHING) return;
  if (c.mode == COMPOSE_WHEN_LOOKED_AT) {
    c.waiting.push_back({DRAW_CLEAR, nullptr, 0, 0, 0, rgb(red, green, blue), true});
    return;
  }
  c.clear_pending = true;
  c.clear_colour = rgb(red, green, blue);
}

int platform_screen_width() { return compositor().screen.width; }
int platform_screen_height() { return compositor().screen.height; }

// ---- pictures -------------------------------------------------------------------------------

int picture_register_bmp(int number, const unsigned char* data, std::size_t size) {
  if (!valid_picture_number(number) || data == nullptr) return 0;
  auto picture = std::make_unique<Surface>();
  if (!decode_bmp(data, size, *picture)) return 0;
  compositor().pictures[number] = std::move(picture);
  compositor().picture_generation += 1;
  return number;
}

int picture_load_file(int number, const char* file_name) {
  if (!valid_picture_number(number)) return 0;
  Compositor& c = compositor();
  c.pictures[number].reset();
  c.picture_generation += 1;
  std::string path = file_name ? file_name : "";
  if (path.empty()) return 0;
  std::string bytes;
  const long long length = read_game_file(file_name, path, bytes);
  auto picture = std::make_unique<Surface>();
  if (length != (long long)bytes.size() || !decode_picture_bytes(bytes, *picture)) return 0;
  c.pictures[number] = std::move(picture);
  return number;
}

void picture_free(int number) {
  if (!valid_picture_number(number)) return;
  compositor().pictures[number].reset();
  compositor().picture_generation += 1;
}

int picture_handle(int number) { return picture_surface(number) ? number : 0; }

void picture_draw(int picture_handle, int x, int y) {
  const Surface* picture = picture_surface(picture_handle);
  if (!picture || compositor().mode == COMPOSE_NOTHING) return;
  if (compositor().mode == COMPOSE_WHEN_LOOKED_AT) {
    keep_drawing(DRAW_OPAQUE, compositor().pictures[picture_handle], x, y, 255);
    return;
  }
  if (draw_covering_picture(picture_handle, *picture, x, y)) return;
  blit_opaque(*picture, screen_to_draw(x, y, picture->width, picture->height), x, y);
}

// ---- a replay viewer's marks ----------------------------------------------------------------

CompositorMark compositor_mark(bool with_screen) {
  Compositor& c = compositor();
  CompositorMark mark;
  for (int number = 0; number < SPRITE_NUMBER_LIMIT; ++number) {
    if (c.sprites[number]) mark.sprites.emplace_back(number, c.sprites[number]);
    if (c.sprite3d_source[number] >= 0) mark.sprite3d_sources.emplace_back(number, c.sprite3d_source[number]);
  }
  for (int number = 1; number < PICTURE_NUMBER_LIMIT; ++number)
    if (c.pictures[number]) mark.pictures.emplace_back(number, c.pictures[number]);
  mark.screen_width = c.screen.width;
  mark.screen_height = c.screen.height;
  if (with_screen) mark.screen = std::make_shared<Surface>(screen_surface());
  return mark;
}

void compositor_return_to(const CompositorMark& mark) {
  Compositor& c = compositor();
  for (auto& sprite : c.sprites) sprite.reset();
  std::fill(c.sprite3d_source.begin(), c.sprite3d_source.end(), -1);
  for (auto& picture : c.pictures) picture.reset();
  for (const auto& [number, sprite] : mark.sprites) c.sprites[std::size_t(number)] = sprite;
  for (const auto& [number, source] : mark.sprite3d_sources) c.sprite3d_source[std::size_t(number)] = source;
  for (const auto& [number, picture] : mark.pictures) c.pictures[std::size_t(number)] = picture;
  c.picture_generation += 1;
  c.waiting.clear();
  c.shown_count = 0;
  c.shown_apart = false;
  c.shown = Surface();
  c.base = BASE_NONE;
  forget_drawn();
  note_all_changed();
  c.clear_pending = false;
  if (mark.screen) {
    copy_surface(c.screen, *mark.screen);
    return;
  }
  if (c.screen.width != mark.screen_width || c.screen.height != mark.screen_height) {
    c.screen.width = mark.screen_width;
    c.screen.height = mark.screen_height;
    c.screen.pixels.assign(std::size_t(mark.screen_width) * mark.screen_height, 0);
  }
  platform_clear_screen(0, 0, 0);  // every frame shown ends with this clear
}

std::size_t compositor_mark_own_bytes(const CompositorMark& mark) {
  return sizeof mark + mark.sprites.capacity() * sizeof(mark.sprites[0]) +
         mark.sprite3d_sources.capacity() * sizeof(mark.sprite3d_sources[0]) +
         mark.pictures.capacity() * sizeof(mark.pictures[0]);
}

bool& replay_frames_hidden() {
  static bool hidden = false;
  return hidden;
}

bool& replay_texts_hidden() {
  static bool hidden = false;
  return hidden;
}
