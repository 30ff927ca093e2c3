// The software compositor: the back buffer, numbered sprites and 3D sprites, pictures, opaque and
// translucent drawing, and the pixel-exact contact test. The same code draws in the real game,
// in the headless twin and in the level tool's renderer. The game draws every frame anew, in its
// own order; the compositor keeps the frame's drawings and, when the frame is looked at or shown,
// compares them with the drawings the back buffer already holds. Only where a drawing came, went,
// moved, changed its pixels or its opacity, or changed its order over others is the picture
// composed again, from the bottom up, so it is pixel for pixel the full redraw, and a brick that
// stands where it stood costs nothing. Where nobody looks at every frame (the level tool's check,
// the replayer) drawing can wait until a frame is looked at, or be left out altogether.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/platform.h"
#include "platform/software/software.h"

namespace {

constexpr int PICTURE_NUMBER_LIMIT = 10000;
constexpr int MAX_SPRITE_SIDE = 4096;

// A drawing kept for later, with the pixels its sprite or picture had when it was asked for.
enum DrawKind { DRAW_CLEAR, DRAW_OPAQUE, DRAW_TRANSLUCENT, DRAW_COVERAGE };
struct DrawCommand {
  DrawKind kind;
  std::shared_ptr<const Surface> source;  // none for a clear; a line's coverage 0..255 for a text
  int x, y;
  int opacity;       // translucent only
  uint32_t colour;   // clear and text only
  bool covers;       // it hides the whole screen: nothing before it shows
  uint64_t content;  // the same number, the same source pixels
  ScreenRect area;   // the part of the screen it reaches
};
// Kept drawings past this many are done at the next flip, so a long run holds little.
constexpr std::size_t MAX_WAITING_DRAWINGS = 1 << 16;
// Rows of the screen taken together when looking for the drawings over a changed place.
constexpr int BAND_ROWS = 16;
// A drawing that reaches a band, with what the search needs at hand.
struct BandEntry {
  ScreenRect area;
  int index;   // in the frame
  bool hides;  // opaque: nothing under it shows where it lies
};

// What a drawing leaves on the screen, for comparing two lists of them: the same kind, pixels,
// place, opacity and colour give the same pixels over the same ones.
struct DrawKey {
  uint64_t content;
  int x, y;
  int opacity;
  uint32_t colour;
  DrawKind kind;
  ScreenRect area;
};

bool same_drawing(const DrawKey& a, const DrawKey& b) {
  return a.content == b.content && a.x == b.x && a.y == b.y && a.opacity == b.opacity && a.colour == b.colour &&
         a.kind == b.kind;
}

uint64_t drawing_hash(const DrawKey& k) {
  uint64_t h = (k.content + 1) * 0x9E3779B97F4A7C15ull;
  h ^= ((uint64_t(uint32_t(k.x)) << 32) | uint32_t(k.y)) * 0xC2B2AE3D27D4EB4Full;
  h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
  h ^= ((uint64_t(uint32_t(k.opacity)) << 34) | (uint64_t(k.kind) << 32) | k.colour) * 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

struct Compositor {
  Surface screen;
  std::vector<ScreenRect> changed;  // places whose pixels changed since the last frame was shown
  bool all_changed = true;          // or the whole screen did
  // A kept drawing shares its sprite's pixels; painting that sprite again makes it a copy of its own.
  std::vector<std::shared_ptr<Surface>> sprites = std::vector<std::shared_ptr<Surface>>(SPRITE_NUMBER_LIMIT);
  std::vector<int> sprite3d_source = std::vector<int>(SPRITE_NUMBER_LIMIT, -1);
  std::vector<std::shared_ptr<Surface>> pictures = std::vector<std::shared_ptr<Surface>>(PICTURE_NUMBER_LIMIT);
  // A new number whenever a sprite's or a picture's pixels change.
  uint64_t next_content = 1;
  std::vector<uint64_t> sprite_content = std::vector<uint64_t>(SPRITE_NUMBER_LIMIT, 0);
  std::vector<uint64_t> picture_content = std::vector<uint64_t>(PICTURE_NUMBER_LIMIT, 0);

  ComposeMode mode = COMPOSE_EVERY_FRAME;
  // When composing every frame: the drawings since the last one that hid the whole screen (the
  // first of them), and what the screen's pixels are the drawing of.
  std::vector<DrawCommand> frame;
  bool frame_composed = true;  // the screen holds what `frame` draws
  std::vector<DrawKey> on_screen;
  bool on_screen_known = false;     // else the next composing does the whole screen
  int drawing_over_screen = 0;      // drawings go straight onto the screen, outside the frame
  std::vector<DrawKey> frame_keys;  // scratch for the comparison, kept to spare allocations
  std::vector<int> slots, matched, tails, before;
  std::vector<char> kept_on_screen, in_sequence;
  std::vector<ScreenRect> damage;
  std::vector<int> band_start, band_fill;
  std::vector<BandEntry> band_drawings;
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
  compositor().sprite_content[number] = compositor().next_content++;
  return sprite.get();
}

void picture_changed(int number) { compositor().picture_content[number] = compositor().next_content++; }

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

ScreenRect intersection(const ScreenRect& a, const ScreenRect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return {0, 0, 0, 0};
  return {left, top, right - left, bottom - top};
}

bool inside(const ScreenRect& r, const ScreenRect& within) {
  return r.x >= within.x && r.y >= within.y && r.x + r.width <= within.x + within.width &&
         r.y + r.height <= within.y + within.height;
}

long long area_of(const ScreenRect& r) { return (long long)r.width * r.height; }

// The part of the screen a width x height drawing at (x, y) reaches (64-bit edges: positions come
// from level files and may be anywhere).
ScreenRect screen_area(int x, int y, int width, int height) {
  const Surface& screen = compositor().screen;
  const int64_t left = std::max<int64_t>(0, x), top = std::max<int64_t>(0, y);
  const int64_t right = std::min<int64_t>(screen.width, int64_t(x) + width);
  const int64_t bottom = std::min<int64_t>(screen.height, int64_t(y) + height);
  if (right <= left || bottom <= top) return {0, 0, 0, 0};
  return {int(left), int(top), int(right - left), int(bottom - top)};
}

void note_changed(const ScreenRect& r) {
  Compositor& c = compositor();
  if (c.all_changed) return;
  if (c.changed.size() >= 8192) {  // past this a whole-screen copy is as cheap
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

// Glyph coverage (0..255 in each pixel of `coverage`) blended in one colour onto the screen, for
// the part `r` of the screen (inside where the line lands).
void blend_coverage_part(const Surface& coverage, int x, int y, uint32_t colour, const ScreenRect& r) {
  Surface& screen = compositor().screen;
  compositor().pixels_composed += area_of(r);
  for (int row = r.y; row < r.y + r.height; ++row) {
    const uint32_t* from = &coverage.pixels[std::size_t(row - y) * coverage.width + (r.x - x)];
    uint32_t* to = &screen.pixels[std::size_t(row) * screen.width + r.x];
    for (int col = 0; col < r.width; ++col) {
      const uint32_t a = from[col], t = to[col];
      to[col] = a == 0 ? t : blend_pixel(colour, t, a);
    }
  }
}

// One drawing done on the part `r` of the screen only (inside the drawing's area): the same
// pixels there as doing it all.
void draw_part(const DrawCommand& d, const ScreenRect& r) {
  Compositor& c = compositor();
  Surface& screen = c.screen;
  if (d.kind == DRAW_CLEAR) {
    c.pixels_composed += area_of(r);
    for (int row = r.y; row < r.y + r.height; ++row)
      fill_pixels(&screen.pixels[std::size_t(row) * screen.width + r.x], std::size_t(r.width), d.colour);
    return;
  }
  const Surface& source = *d.source;
  if (d.kind == DRAW_COVERAGE) {
    blend_coverage_part(source, d.x, d.y, d.colour, r);
    return;
  }
  c.pixels_composed += area_of(r);
  const uint32_t a = uint32_t(std::clamp(d.opacity, 0, 255));
  for (int row = r.y; row < r.y + r.height; ++row) {
    const uint32_t* from = &source.pixels[std::size_t(row - d.y) * source.width + std::size_t(r.x - d.x)];
    uint32_t* to = &screen.pixels[std::size_t(row) * screen.width + r.x];
    if (d.kind == DRAW_OPAQUE) {
      copy_pixels(to, from, std::size_t(r.width));
    } else {
      // Black is transparent: chosen, not branched on, so that the row vectorises.
      for (int col = 0; col < r.width; ++col) {
        const uint32_t s = from[col], t = to[col];
        to[col] = s == 0 ? t : blend_pixel(s, t, a);
      }
    }
  }
}

DrawKey key_of(const DrawCommand& d) { return {d.content, d.x, d.y, d.opacity, d.colour, d.kind, d.area}; }

// The drawings of `frame` matched with those of `on_screen`: each drawing of the frame is paired
// with an unpaired one of the same look, then only the longest run of pairs in the same order in
// both is kept. Wherever every drawing over a pixel is paired, in both lists, the pixel draws the
// same in both; the areas of the drawings left unpaired, in either list, are the damage.
void find_damage(const std::vector<DrawKey>& shown, const std::vector<DrawKey>& next, std::vector<ScreenRect>& damage) {
  Compositor& c = compositor();
  std::size_t size = 16;
  while (size < shown.size() * 2) size *= 2;
  const std::size_t mask = size - 1;
  c.slots.assign(size, -1);
  // Equal drawings hash alike and are entered in order, so probing meets the earliest first.
  for (std::size_t j = 0; j < shown.size(); ++j) {
    std::size_t at = std::size_t(drawing_hash(shown[j])) & mask;
    while (c.slots[at] >= 0) at = (at + 1) & mask;
    c.slots[at] = int(j);
  }
  c.kept_on_screen.assign(shown.size(), 0);
  c.matched.assign(next.size(), -1);
  for (std::size_t i = 0; i < next.size(); ++i) {
    for (std::size_t at = std::size_t(drawing_hash(next[i])) & mask; c.slots[at] >= 0; at = (at + 1) & mask) {
      const int j = c.slots[at];
      if (!c.kept_on_screen[std::size_t(j)] && same_drawing(shown[std::size_t(j)], next[i])) {
        c.kept_on_screen[std::size_t(j)] = 1;
        c.matched[i] = j;
        break;
      }
    }
  }
  // The longest increasing run of paired positions (patience sorting): `tails[k]` ends the best
  // run of length k + 1 found so far, `before` links each pair to the one ahead of it in its run.
  c.tails.clear();
  c.before.assign(next.size(), -1);
  for (std::size_t i = 0; i < next.size(); ++i) {
    const int j = c.matched[i];
    if (j < 0) continue;
    const auto place = std::lower_bound(c.tails.begin(), c.tails.end(), j,
                                        [&](int tail, int value) { return c.matched[std::size_t(tail)] < value; });
    if (place != c.tails.begin()) c.before[i] = *(place - 1);
    if (place == c.tails.end())
      c.tails.push_back(int(i));
    else
      *place = int(i);
  }
  c.in_sequence.assign(next.size(), 0);
  for (int i = c.tails.empty() ? -1 : c.tails.back(); i >= 0; i = c.before[std::size_t(i)])
    c.in_sequence[std::size_t(i)] = 1;
  for (std::size_t i = 0; i < next.size(); ++i)
    if (!c.in_sequence[i] && c.matched[i] >= 0) c.kept_on_screen[std::size_t(c.matched[i])] = 0;
  // A sprite that moved a little leaves one place where it was and where it is: one box, when
  // that box is hardly larger than the two, so no pixel of it is composed twice.
  c.slots.assign(size, -1);
  for (std::size_t j = 0; j < shown.size(); ++j) {
    if (c.kept_on_screen[j]) continue;
    std::size_t at = std::size_t((shown[j].content + 1) * 0x9E3779B97F4A7C15ull >> 20) & mask;
    while (c.slots[at] >= 0) at = (at + 1) & mask;
    c.slots[at] = int(j);
  }
  for (std::size_t i = 0; i < next.size(); ++i) {
    if (c.in_sequence[i]) continue;
    ScreenRect place = next[i].area;
    for (std::size_t at = std::size_t((next[i].content + 1) * 0x9E3779B97F4A7C15ull >> 20) & mask; c.slots[at] >= 0;
         at = (at + 1) & mask) {
      const std::size_t j = std::size_t(c.slots[at]);
      if (c.kept_on_screen[j] || shown[j].content != next[i].content || shown[j].kind != next[i].kind) continue;
      const ScreenRect& a = place;
      const ScreenRect& b = shown[j].area;
      const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
      const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
      const ScreenRect box = {left, top, right - left, bottom - top};
      if (area_of(box) * 4 <= (area_of(a) + area_of(b) - area_of(intersection(a, b))) * 5 + 64) {
        place = box;
        c.kept_on_screen[j] = 1;  // its place is in the box
      }
      break;
    }
    damage.push_back(place);
  }
  for (std::size_t j = 0; j < shown.size(); ++j)
    if (!c.kept_on_screen[j]) damage.push_back(shown[j].area);
}

// The screen brought to what `frame` draws, composing only the damage.
void compose_frame() {
  Compositor& c = compositor();
  if (c.frame_composed) return;
  c.frame_composed = true;
  c.frame_keys.clear();
  for (const DrawCommand& d : c.frame) c.frame_keys.push_back(key_of(d));
  c.damage.clear();
  const ScreenRect whole = {0, 0, c.screen.width, c.screen.height};
  if (c.on_screen_known) {
    find_damage(c.on_screen, c.frame_keys, c.damage);
    long long area = 0;
    for (const ScreenRect& r : c.damage) area += area_of(r);
    if (area * 2 > area_of(whole)) c.damage.assign(1, whole);
  } else {
    c.damage.assign(1, whole);
  }
  // The drawings that reach each band of rows, in order, so a small place looks only at those.
  const int bands = (c.screen.height + BAND_ROWS - 1) / BAND_ROWS;
  c.band_start.assign(std::size_t(bands) + 1, 0);
  for (const DrawCommand& d : c.frame)
    for (int b = d.area.y / BAND_ROWS; b <= (d.area.y + d.area.height - 1) / BAND_ROWS; ++b)
      c.band_start[std::size_t(b) + 1] += 1;
  for (int b = 0; b < bands; ++b) c.band_start[std::size_t(b) + 1] += c.band_start[std::size_t(b)];
  c.band_fill.assign(c.band_start.begin(), c.band_start.end() - 1);
  c.band_drawings.resize(std::size_t(c.band_start.back()));
  for (std::size_t i = 0; i < c.frame.size(); ++i) {
    const ScreenRect& a = c.frame[i].area;
    const bool hides = c.frame[i].kind == DRAW_CLEAR || c.frame[i].kind == DRAW_OPAQUE;
    for (int b = a.y / BAND_ROWS; b <= (a.y + a.height - 1) / BAND_ROWS; ++b)
      c.band_drawings[std::size_t(c.band_fill[std::size_t(b)]++)] = {a, int(i), hides};
  }
  // The places are many and small (the stars): their rows of the screen and of the picture under
  // them all are asked for first.
  if (c.damage.size() > 1 && !c.frame.empty()) {
    const DrawCommand& bottom = c.frame.front();
    for (const ScreenRect& r : c.damage) {
      if (r.width <= 0 || r.height <= 0) continue;
      prefetch_place(&c.screen.pixels[std::size_t(r.y) * c.screen.width + r.x], std::size_t(c.screen.width), r.width,
                     r.height);
      if (bottom.kind == DRAW_OPAQUE && inside(r, bottom.area))
        prefetch_place(&bottom.source->pixels[std::size_t(r.y - bottom.y) * bottom.source->width + (r.x - bottom.x)],
                       std::size_t(bottom.source->width), r.width, r.height);
    }
  }
  for (const ScreenRect& whole_place : c.damage) {
    if (whole_place.width <= 0 || whole_place.height <= 0) continue;
    for (int b = whole_place.y / BAND_ROWS; b <= (whole_place.y + whole_place.height - 1) / BAND_ROWS; ++b) {
      const ScreenRect r = intersection(whole_place, {0, b * BAND_ROWS, c.screen.width, BAND_ROWS});
      if (r.height <= 0) continue;
      const BandEntry* drawings = c.band_drawings.data() + c.band_start[std::size_t(b)];
      const int count = c.band_start[std::size_t(b) + 1] - c.band_start[std::size_t(b)];
      // Nothing under the last opaque drawing that covers the whole place shows there.
      int first = 0;
      for (int k = count; k > 0; --k)
        if (drawings[k - 1].hides && inside(r, drawings[k - 1].area)) {
          first = k - 1;
          break;
        }
      for (int k = first; k < count; ++k) {
        const ScreenRect part = intersection(drawings[k].area, r);
        if (part.width > 0) draw_part(c.frame[std::size_t(drawings[k].index)], part);
      }
    }
  }
  if (c.damage.size() == 1 && c.damage[0].width == whole.width && c.damage[0].height == whole.height)
    note_all_changed();
  else
    for (const ScreenRect& r : c.damage) note_changed(r);
  std::swap(c.on_screen, c.frame_keys);
  c.on_screen_known = true;
}

// The screen as it is becomes the bottom of the frame: a copy of it, drawn over everything.
void start_frame_from_screen() {
  Compositor& c = compositor();
  compose_frame();
  c.frame.clear();
  c.on_screen.clear();
  const ScreenRect whole = {0, 0, c.screen.width, c.screen.height};
  if (whole.width > 0 && whole.height > 0) {
    auto copy = std::make_shared<Surface>(c.screen);
    c.frame.push_back({DRAW_OPAQUE, std::move(copy), 0, 0, 255, 0, true, c.next_content++, whole});
    c.on_screen.push_back(key_of(c.frame.back()));
  }
  c.on_screen_known = true;
  c.frame_composed = true;
}

// A drawing of the frame. One that hides the whole screen hides everything before it, which is
// forgotten; a frame of endless drawings over one another is flattened now and then.
void add_to_frame(DrawKind kind, std::shared_ptr<const Surface> source, uint64_t content, int x, int y, int width,
                  int height, int opacity, uint32_t colour) {
  Compositor& c = compositor();
  const ScreenRect area = screen_area(x, y, width, height);
  if (area.width <= 0) return;
  const bool covers =
      (kind == DRAW_CLEAR || kind == DRAW_OPAQUE) && area.width == c.screen.width && area.height == c.screen.height;
  if (covers)
    c.frame.clear();
  else if (c.frame.size() >= MAX_WAITING_DRAWINGS)
    start_frame_from_screen();
  c.frame.push_back({kind, std::move(source), x, y, opacity, colour, covers, content, area});
  c.frame_composed = false;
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
  compositor().waiting.push_back({kind, source, x, y, opacity, 0, covers, 0, {0, 0, 0, 0}});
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

// Drawings go into the frame only when composing every frame and no one draws over the screen
// for a moment; otherwise they are done at once.
bool frame_keeps_drawings() {
  return compositor().mode == COMPOSE_EVERY_FRAME && compositor().drawing_over_screen == 0;
}

}  // namespace

Surface& screen_surface() {
  settle_waiting();
  compose_frame();
  return compositor().screen;
}

void begin_drawing_over_screen() {
  screen_surface();
  compositor().drawing_over_screen += 1;
}

void end_drawing_over_screen() {
  Compositor& c = compositor();
  if (c.drawing_over_screen > 0) c.drawing_over_screen -= 1;
  // The pixels are no longer known to be the frame's drawings: the next frame is composed whole.
  c.on_screen_known = false;
  c.frame_composed = false;
  note_all_changed();
}

void draw_coverage(const std::shared_ptr<const Surface>& coverage, uint64_t content, int x, int y, uint32_t colour) {
  Compositor& c = compositor();
  if (!coverage || coverage->width <= 0 || c.screen.width == 0) return;
  if (frame_keeps_drawings()) {
    add_to_frame(DRAW_COVERAGE, coverage, content, x, y, coverage->width, coverage->height, 255, colour);
    return;
  }
  // Texts are never kept for later: the screen is brought up to date and the line drawn on it.
  settle_waiting();
  const ScreenRect area = screen_area(x, y, coverage->width, coverage->height);
  if (area.width > 0) blend_coverage_part(*coverage, x, y, colour, area);
}

uint64_t new_content_number() { return compositor().next_content++; }

void set_compose_mode(ComposeMode mode) {
  Compositor& c = compositor();
  settle_waiting();
  compose_frame();
  c.mode = mode;
  if (mode == COMPOSE_EVERY_FRAME) {
    start_frame_from_screen();
  } else {
    c.frame.clear();
    c.on_screen_known = false;
  }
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
  settle_waiting();
  compose_frame();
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
  c.frame.clear();
  c.on_screen.clear();
  if (screen.width > 0 && screen.height > 0) {
    c.frame.push_back({DRAW_CLEAR, nullptr, 0, 0, 0, 0, true, 0, {0, 0, screen.width, screen.height}});
    c.on_screen.push_back(key_of(c.frame.back()));
  }
  c.on_screen_known = true;
  c.frame_composed = true;
  note_all_changed();
}

const Surface* sprite_surface(int number) { return sprite_pixels(number); }

const Surface* picture_surface(int number) {
  return valid_picture_number(number) ? compositor().pictures[number].get() : nullptr;
}

void software_reset() {
  Compositor& c = compositor();
  c.screen = Surface();
  c.frame.clear();
  c.on_screen.clear();
  c.on_screen_known = false;
  c.frame_composed = true;
  c.drawing_over_screen = 0;
  note_all_changed();
  c.mode = COMPOSE_EVERY_FRAME;
  c.waiting.clear();
  c.shown_count = 0;
  c.shown_apart = false;
  c.shown = Surface();
  for (auto& sprite : c.sprites) sprite.reset();
  std::fill(c.sprite3d_source.begin(), c.sprite3d_source.end(), -1);
  for (auto& picture : c.pictures) picture.reset();
  std::fill(c.sprite_content.begin(), c.sprite_content.end(), 0);
  std::fill(c.picture_content.begin(), c.picture_content.end(), 0);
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
  c.sprite_content[number] = c.next_content++;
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
  else if (frame_keeps_drawings())
    add_to_frame(DRAW_OPAQUE, compositor().sprites[sprite], compositor().sprite_content[sprite], x, y, source->width,
                 source->height, 255, 0);
  else
    blit_opaque(*source, compositor().screen, x, y);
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
  else if (frame_keeps_drawings())
    add_to_frame(DRAW_TRANSLUCENT, compositor().sprites[sprite], compositor().sprite_content[sprite], x, y,
                 source->width, source->height, opacity, 0);
  else
    blit_translucent(*source, compositor().screen, x, y, opacity);
}

// ---- screen ---------------------------------------------------------------------------------

// Every frame ends with this; it starts the next frame's drawings, and costs nothing of its own
// where the next frame draws over the same colour as the last.
void platform_clear_screen(int red, int green, int blue) {
  Compositor& c = compositor();
  if (c.mode == COMPOSE_NOTHING) return;
  if (c.mode == COMPOSE_WHEN_LOOKED_AT) {
    c.waiting.push_back({DRAW_CLEAR, nullptr, 0, 0, 0, rgb(red, green, blue), true, 0, {0, 0, 0, 0}});
    return;
  }
  if (frame_keeps_drawings())
    add_to_frame(DRAW_CLEAR, nullptr, 0, 0, 0, c.screen.width, c.screen.height, 0, rgb(red, green, blue));
  else
    fill_screen(c.screen, rgb(red, green, blue));
}

int platform_screen_width() { return compositor().screen.width; }
int platform_screen_height() { return compositor().screen.height; }

// ---- pictures -------------------------------------------------------------------------------

int picture_register_bmp(int number, const unsigned char* data, std::size_t size) {
  if (!valid_picture_number(number) || data == nullptr) return 0;
  auto picture = std::make_unique<Surface>();
  if (!decode_bmp(data, size, *picture)) return 0;
  compositor().pictures[number] = std::move(picture);
  picture_changed(number);
  return number;
}

int picture_load_file(int number, const char* file_name) {
  if (!valid_picture_number(number)) return 0;
  Compositor& c = compositor();
  c.pictures[number].reset();
  picture_changed(number);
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
  picture_changed(number);
}

int picture_handle(int number) { return picture_surface(number) ? number : 0; }

void picture_draw(int picture_handle, int x, int y) {
  const Surface* picture = picture_surface(picture_handle);
  if (!picture || compositor().mode == COMPOSE_NOTHING) return;
  if (compositor().mode == COMPOSE_WHEN_LOOKED_AT) {
    keep_drawing(DRAW_OPAQUE, compositor().pictures[picture_handle], x, y, 255);
    return;
  }
  if (frame_keeps_drawings())
    add_to_frame(DRAW_OPAQUE, compositor().pictures[picture_handle], compositor().picture_content[picture_handle], x, y,
                 picture->width, picture->height, 255, 0);
  else
    blit_opaque(*picture, compositor().screen, x, y);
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
  // Every sprite and picture may hold other pixels than the last frame drew: none is taken as standing.
  for (uint64_t& content : c.sprite_content) content = c.next_content++;
  for (uint64_t& content : c.picture_content) content = c.next_content++;
  c.waiting.clear();
  c.shown_count = 0;
  c.shown_apart = false;
  c.shown = Surface();
  c.frame.clear();
  c.frame_composed = true;
  c.on_screen.clear();
  c.on_screen_known = false;
  note_all_changed();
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
