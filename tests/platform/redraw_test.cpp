// The back buffer puts back only what the last frame drew over its clear or its backdrop, and
// the present copies only the places that changed: after every frame both must hold exactly what
// clearing and drawing everything anew gives, whatever was drawn, wherever, over whichever
// backdrop, and when the backdrop changes between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/software/software.h"

namespace {

constexpr int SCREEN_W = 64, SCREEN_H = 48;
constexpr int BACKDROP = 2000;

// A 24-bit BMP image of this size whose every pixel differs from its neighbours.
std::vector<unsigned char> patterned_bmp(int width, int height, int seed) {
  const int row_bytes = (width * 3 + 3) / 4 * 4;
  const int size = 54 + row_bytes * height;
  std::vector<unsigned char> bmp(std::size_t(size), 0);
  auto put32 = [&](int at, int value) {
    for (int i = 0; i < 4; ++i) bmp[std::size_t(at + i)] = static_cast<unsigned char>(value >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  bmp[26] = 1;
  bmp[28] = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &bmp[std::size_t(54 + (height - 1 - y) * row_bytes + x * 3)];
      p[0] = static_cast<unsigned char>(x * 5 + seed);
      p[1] = static_cast<unsigned char>(y * 7 + seed * 3);
      p[2] = static_cast<unsigned char>(x * y + 1);
    }
  return bmp;
}

struct RedrawCase {
  const char* name;
  int backdrop_width, backdrop_height, backdrop_x, backdrop_y;  // width 0: no backdrop
  bool colour_clears;                                           // clear to changing colours instead of black
  int sprites_per_frame;
  int backdrop_change_frame;  // the backdrop is loaded anew before this frame; -1 never
};

class RedrawTest : public testing::TestWithParam<RedrawCase> {
 protected:
  void SetUp() override {
    headless_reset();
    platform_open_screen(SCREEN_W, SCREEN_H);
    // Sprites of a few sizes with holes of black, for opaque and translucent drawing.
    for (int n = 0; n < 4; ++n) {
      const int w = 3 + 5 * n, h = 2 + 4 * n;
      ASSERT_EQ(sprite_create(n, w, h), 1);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if ((x + y + n) % 3) sprite_fill_rect(n, x, y, 1, 1, 40 * n + 20, x * 9, y * 11);
      sprite3d_create(100 + n, n);
    }
  }

  void load_backdrop(int seed) {
    const RedrawCase& c = GetParam();
    const auto bmp = patterned_bmp(c.backdrop_width, c.backdrop_height, seed);
    ASSERT_GT(picture_register_bmp(BACKDROP, bmp.data(), bmp.size()), 0);
  }
};

TEST_P(RedrawTest, EveryFrameHoldsWhatDrawingItAnewGives) {
  const RedrawCase& c = GetParam();
  if (c.backdrop_width > 0) load_backdrop(1);
  std::mt19937 chance(7);
  auto roll = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(chance); };
  Surface expected;
  expected.width = SCREEN_W;
  expected.height = SCREEN_H;
  // What a present that copies only the changed places would have shown.
  Surface shown = expected;
  shown.pixels.assign(std::size_t(SCREEN_W) * SCREEN_H, 0x123456);
  bool first = true;
  for (int frame = 0; frame < 60; ++frame) {
    if (frame == c.backdrop_change_frame) load_backdrop(2);
    const uint32_t clear = c.colour_clears ? rgb(frame % 3 * 60, 10, 200) : 0;
    platform_clear_screen(int(clear >> 16), int(clear >> 8 & 255), int(clear & 255));
    expected.pixels.assign(std::size_t(SCREEN_W) * SCREEN_H, clear);
    if (c.backdrop_width > 0) {
      picture_draw(picture_handle(BACKDROP), c.backdrop_x, c.backdrop_y);
      blit_opaque(*picture_surface(BACKDROP), expected, c.backdrop_x, c.backdrop_y);
    }
    for (int i = 0; i < c.sprites_per_frame; ++i) {
      const int n = roll(0, 3), x = roll(-20, SCREEN_W), y = roll(-16, SCREEN_H);
      if (roll(0, 1)) {
        sprite_draw(n, x, y);
        blit_opaque(*sprite_surface(n), expected, x, y);
      } else {
        sprite3d_draw(100 + n, x, y, 200);
        blit_translucent(*sprite_surface(n), expected, x, y, 200);
      }
    }
    ASSERT_EQ(screen_surface().pixels, expected.pixels) << "frame " << frame;
    const std::vector<ScreenRect>* changes = screen_changes_since_shown();
    if (first || !changes) {
      shown.pixels = screen_surface().pixels;
    } else {
      for (const ScreenRect& r : *changes)
        for (int row = r.y; row < r.y + r.height; ++row)
          for (int x = r.x; x < r.x + r.width; ++x)
            shown.pixels[std::size_t(row) * SCREEN_W + x] = screen_surface().pixels[std::size_t(row) * SCREEN_W + x];
    }
    screen_shown();
    first = false;
    ASSERT_EQ(shown.pixels, expected.pixels) << "frame " << frame << ": the changed places miss a change";
  }
}

// The headless flip keeps the frame it shows: composing every frame it copies the changed places;
// composing on demand it copies nothing and draws a frame only when it is looked at, with the pixels its sprites had
// when they were drawn, even when a sprite is painted anew after it was drawn and while the next frame is being drawn.
TEST_P(RedrawTest, TheFlipKeepsTheShownFrameInEitherMode) {
  const RedrawCase& c = GetParam();
  for (const ComposeMode mode : {COMPOSE_EVERY_FRAME, COMPOSE_WHEN_LOOKED_AT}) {
    SetUp();
    set_compose_mode(mode);
    if (c.backdrop_width > 0) load_backdrop(1);
    std::mt19937 chance(11);
    auto roll = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(chance); };
    Surface expected, shown_expected;
    expected.width = SCREEN_W;
    expected.height = SCREEN_H;
    expected.pixels.assign(std::size_t(SCREEN_W) * SCREEN_H, 0);
    for (int frame = 0; frame < 60; ++frame) {
      if (frame == c.backdrop_change_frame) load_backdrop(2);
      const uint32_t clear = c.colour_clears ? rgb(frame % 3 * 60, 10, 200) : 0;
      if (frame % 10 != 9) {  // now and then a frame drawn over the last one, as after a lost ball
        platform_clear_screen(int(clear >> 16), int(clear >> 8 & 255), int(clear & 255));
        expected.pixels.assign(std::size_t(SCREEN_W) * SCREEN_H, clear);
      }
      if (c.backdrop_width > 0) {
        picture_draw(picture_handle(BACKDROP), c.backdrop_x, c.backdrop_y);
        blit_opaque(*picture_surface(BACKDROP), expected, c.backdrop_x, c.backdrop_y);
      }
      for (int i = 0; i < c.sprites_per_frame; ++i) {
        const int n = roll(0, 3), x = roll(-20, SCREEN_W), y = roll(-16, SCREEN_H);
        if (roll(0, 1)) {
          sprite_draw(n, x, y);
          blit_opaque(*sprite_surface(n), expected, x, y);
        } else {
          sprite3d_draw(100 + n, x, y, 200);
          blit_translucent(*sprite_surface(n), expected, x, y, 200);
        }
        if (roll(0, 3) == 0) sprite_fill_rect(n, roll(0, 2), roll(0, 2), 2, 2, roll(1, 255), frame, 9);
      }
      if (frame % 4 == 1) {  // looked at while the next frame is drawn: still the one shown
        ASSERT_EQ(shown_frame().pixels, shown_expected.pixels) << "mode " << mode << ", before flip " << frame;
      }
      const ComposeCounts before = compose_counts();
      platform_flip();
      shown_expected = expected;
      const ComposeCounts after = compose_counts();
      if (mode == COMPOSE_WHEN_LOOKED_AT) {
        EXPECT_EQ(after.pixels_composed, before.pixels_composed) << "frame " << frame;
        EXPECT_EQ(after.pixels_copied_for_shown, before.pixels_copied_for_shown) << "frame " << frame;
      }
      if (mode == COMPOSE_EVERY_FRAME || frame % 3 == 0) {
        ASSERT_EQ(shown_frame().pixels, expected.pixels) << "mode " << mode << ", frame " << frame;
        ASSERT_EQ(shown_pixel(5, 7), expected.pixels[7 * SCREEN_W + 5]);
      }
    }
    // What is drawn after the last flip is all there when the screen itself is read.
    sprite_draw(3, 10, 10);
    blit_opaque(*sprite_surface(3), expected, 10, 10);
    ASSERT_EQ(screen_surface().pixels, expected.pixels) << "mode " << mode;
    ASSERT_EQ(shown_frame().pixels, shown_expected.pixels) << "mode " << mode;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, RedrawTest,
    testing::Values(RedrawCase{"BlackClear", 0, 0, 0, 0, false, 12, -1},
                    RedrawCase{"ChangingClearColours", 0, 0, 0, 0, true, 12, -1},
                    RedrawCase{"CoveringBackdrop", SCREEN_W, SCREEN_H, 0, 0, false, 12, -1},
                    RedrawCase{"LargerBackdropOffScreenCorner", SCREEN_W + 9, SCREEN_H + 5, -4, -3, false, 12, -1},
                    RedrawCase{"SmallerBackdrop", SCREEN_W - 10, SCREEN_H, 0, 0, false, 12, -1},
                    RedrawCase{"BackdropLoadedAnew", SCREEN_W, SCREEN_H, 0, 0, false, 12, 30},
                    RedrawCase{"ManySpritesOverBackdrop", SCREEN_W, SCREEN_H, 0, 0, false, 200, -1},
                    RedrawCase{"NoSprites", SCREEN_W, SCREEN_H, 0, 0, true, 0, -1}),
    [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

// The stretch done place by place, as the present does it, gives the pixels of the whole.
struct StretchCase {
  const char* name;
  int width, height;
};

class StretchTest : public testing::TestWithParam<StretchCase> {};

TEST_P(StretchTest, ChangedPlacesGiveThePixelsOfTheWholeStretch) {
  Surface source;
  source.width = 50;
  source.height = 37;
  source.pixels.resize(std::size_t(source.width) * source.height);
  for (int i = 0; i < int(source.pixels.size()); ++i) source.pixels[std::size_t(i)] = rgb(i * 7, i * 13, i * 3);
  const int w = GetParam().width, h = GetParam().height;
  std::vector<uint32_t> whole(std::size_t(w) * h, 0), pieces(std::size_t(w) * h, 0);
  stretch_linear(source, whole.data(), w, w, h, {0, 0, w, h});
  // Change some source places; restretch only where they reach, over the old picture.
  std::mt19937 chance(3);
  for (int round = 0; round < 20; ++round) {
    pieces = whole;
    std::vector<ScreenRect> changed;
    for (int k = 0; k < 4; ++k) {
      const int x = int(chance() % 50), y = int(chance() % 37);
      const ScreenRect r = {x, y, std::min(1 + int(chance() % 6), 50 - x), std::min(1 + int(chance() % 5), 37 - y)};
      for (int row = r.y; row < r.y + r.height; ++row)
        for (int col = r.x; col < r.x + r.width; ++col)
          source.pixels[std::size_t(row) * 50 + col] = uint32_t(chance()) & 0xFFFFFF;
      changed.push_back(r);
    }
    stretch_linear(source, whole.data(), w, w, h, {0, 0, w, h});
    for (const ScreenRect& r : changed) stretch_linear(source, pieces.data(), w, w, h, stretched_rect(r, 50, 37, w, h));
    ASSERT_EQ(pieces, whole) << "round " << round;
  }
  // Flat source areas stay their exact colour: the filter adds no fringe of its own.
  Surface flat = source;
  std::fill(flat.pixels.begin(), flat.pixels.end(), rgb(200, 100, 50));
  stretch_linear(flat, whole.data(), w, w, h, {0, 0, w, h});
  for (uint32_t p : whole) ASSERT_EQ(p, rgb(200, 100, 50));
}

// Each target pixel, worked out alone from the filter's definition: its column and row sample the
// source at the pixel centres (in 1/256 of a pixel, edges held), the two source rows are mixed
// first, then the two columns, each channel rounded down. Regions of odd places and widths.
int sample_position(int t, int source_size, int target_size) {
  const long long position = ((2LL * t + 1) * source_size - target_size) * 256 / (2LL * target_size);
  return int(std::clamp<long long>(position, 0, (source_size - 1) * 256LL));
}

uint32_t filtered_pixel(const Surface& source, int x, int y, int width, int height) {
  const int px = sample_position(x, source.width, width), py = sample_position(y, source.height, height);
  const int column = px >> 8, row = py >> 8, fx = px & 255, fy = py & 255;
  const int next_column = std::min(column + 1, source.width - 1), next_row = std::min(row + 1, source.height - 1);
  uint32_t pixel = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const auto channel = [&](int sx, int sy) {
      return int(source.pixels[std::size_t(sy) * source.width + sx] >> shift & 255);
    };
    const int left = (channel(column, row) * (256 - fy) + channel(column, next_row) * fy) >> 8;
    const int right = (channel(next_column, row) * (256 - fy) + channel(next_column, next_row) * fy) >> 8;
    pixel |= uint32_t((left * (256 - fx) + right * fx) >> 8) << shift;
  }
  return pixel;
}

TEST_P(StretchTest, EveryPixelIsTheFiltersMixOfItsFourSourcePixels) {
  Surface source;
  source.width = 50;
  source.height = 37;
  std::mt19937 chance(11);
  for (int i = 0; i < source.width * source.height; ++i) source.pixels.push_back(uint32_t(chance()) & 0xFFFFFF);
  const int w = GetParam().width, h = GetParam().height;
  const uint32_t untouched = 0xFF123456;  // no pixel outside a region is written
  for (int round = 0; round < 30; ++round) {
    std::vector<uint32_t> target(std::size_t(w) * h, untouched);
    const int x = int(chance() % unsigned(w)), y = int(chance() % unsigned(h));
    const ScreenRect region = {x, y, 1 + int(chance() % unsigned(w - x)), 1 + int(chance() % unsigned(h - y))};
    stretch_linear(source, target.data(), w, w, h, region);
    for (int ty = 0; ty < h; ++ty)
      for (int tx = 0; tx < w; ++tx) {
        const bool inside =
            tx >= region.x && tx < region.x + region.width && ty >= region.y && ty < region.y + region.height;
        ASSERT_EQ(target[std::size_t(ty) * w + tx], inside ? filtered_pixel(source, tx, ty, w, h) : untouched)
            << "round " << round << " at " << tx << "," << ty;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StretchTest,
                         testing::Values(StretchCase{"Larger", 80, 59}, StretchCase{"MuchLarger", 163, 121},
                                         StretchCase{"Smaller", 31, 20}, StretchCase{"Wider", 120, 37},
                                         StretchCase{"SameSize", 50, 37}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

// A scene that mostly stands still, as play does: bricks that stay, a few things that move, come,
// go, change order, opacity or pixels, texts, a backdrop loaded anew, frames drawn over the last
// one and a screen read halfway through a frame. The compositor composes only where its drawings
// differ from the last frame's; after every frame the screen, the frame the flip kept and what a
// present copying only the changed places shows must all be the full redraw, pixel for pixel.
struct SceneItem {
  int kind;  // 0 opaque sprite, 1 translucent sprite, 2 text
  int number, x, y, opacity;
  uint32_t colour;
};

// Coverage blended as the text lines are, done over the whole of a surface.
void blend_coverage_whole(const Surface& coverage, Surface& target, int x, int y, uint32_t colour) {
  for (int row = 0; row < coverage.height; ++row)
    for (int col = 0; col < coverage.width; ++col) {
      const int tx = x + col, ty = y + row;
      if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) continue;
      const uint32_t a = coverage.pixels[std::size_t(row) * coverage.width + col];
      uint32_t& t = target.pixels[std::size_t(ty) * target.width + tx];
      if (a != 0) t = blend_pixel(colour, t, a);
    }
}

TEST(DamageTest, AStandingSceneComposedWhereItChangedIsTheFullRedrawEveryFrame) {
  constexpr int W = 96, H = 72, SPRITES = 12;
  headless_reset();
  platform_open_screen(W, H);
  std::mt19937 chance(29);
  auto roll = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(chance); };
  auto paint = [&](int n) {
    const int w = sprite_surface(n)->width, h = sprite_surface(n)->height;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        sprite_fill_rect(n, x, y, 1, 1, roll(0, 3) == 0 ? 0 : roll(1, 255), roll(0, 255), roll(0, 255));
  };
  for (int n = 0; n < SPRITES; ++n) {
    ASSERT_EQ(sprite_create(n, 2 + n % 5 * 4, 1 + n % 4 * 5), 1);
    paint(n);
    sprite3d_create(100 + n, n);
  }
  std::vector<std::shared_ptr<Surface>> lines;
  std::vector<uint64_t> line_numbers;
  for (int n = 0; n < 3; ++n) {
    auto line = std::make_shared<Surface>();
    line->width = 20 + 7 * n;
    line->height = 9;
    for (int i = 0; i < line->width * line->height; ++i)
      line->pixels.push_back(uint32_t(roll(0, 2) ? 0 : roll(1, 255)));
    lines.push_back(line);
    line_numbers.push_back(new_content_number());
  }
  const auto backdrop_bmp = [&](int seed) { return patterned_bmp(W + 6, H + 2, seed); };
  auto bmp = backdrop_bmp(1);
  ASSERT_GT(picture_register_bmp(BACKDROP, bmp.data(), bmp.size()), 0);

  std::vector<SceneItem> scene;
  auto new_item = [&]() {
    const int kind = roll(0, 9) == 0 ? 2 : roll(0, 3) == 0 ? 1 : 0;
    return SceneItem{
        kind,         kind == 2 ? roll(0, 2) : roll(0, SPRITES - 1), roll(-15, W),
        roll(-12, H), roll(0, 4) == 0 ? 255 : roll(40, 220),         rgb(roll(0, 255), roll(0, 255), roll(0, 255))};
  };
  for (int i = 0; i < 40; ++i) scene.push_back(new_item());
  Surface expected{W, H, std::vector<uint32_t>(std::size_t(W) * H, 0)};
  Surface shown = expected;  // what a present copying only the changed places shows
  bool backdrop = true;
  int backdrop_x = -3;
  uint32_t clear = 0;
  long long composed = 0, redrawn = 0;
  for (int frame = 0; frame < 600; ++frame) {
    // What changes between frames: a handful of things, often nothing at all.
    const int changes = roll(0, 2) == 0 ? 0 : roll(1, 4);
    for (int k = 0; k < changes; ++k) {
      const std::size_t i = std::size_t(roll(0, int(scene.size()) - 1));
      switch (roll(0, 11)) {
        case 0:
          scene[i].x += roll(-3, 3);
          scene[i].y += roll(-3, 3);
          break;
        case 1:
          scene.erase(scene.begin() + std::ptrdiff_t(i));
          break;
        case 2:
          scene.insert(scene.begin() + std::ptrdiff_t(i), new_item());
          break;
        case 3:
          std::swap(scene[i], scene[std::size_t(roll(0, int(scene.size()) - 1))]);
          break;
        case 4:  // the next translucent drawing, where the opacity shows
          for (std::size_t j = i; j < scene.size(); ++j)
            if (scene[j].kind == 1) {
              scene[j].opacity = roll(0, 255);
              break;
            }
          break;
        case 5:
          if (scene[i].kind != 2) paint(scene[i].number);
          break;
        case 6:
          scene[i].colour = rgb(roll(0, 255), 0, roll(0, 255));
          break;
        case 7:  // the same drawing twice
          scene.push_back(scene[i]);
          break;
        case 8:
          if (roll(0, 5) == 0) backdrop = !backdrop;
          break;
        case 9:
          if (roll(0, 5) == 0) {
            bmp = backdrop_bmp(frame);
            ASSERT_GT(picture_register_bmp(BACKDROP, bmp.data(), bmp.size()), 0);
          }
          break;
        case 10:
          if (roll(0, 5) == 0) backdrop_x = roll(-6, 0);
          break;
        default:
          if (roll(0, 5) == 0) clear = rgb(roll(0, 255), roll(0, 255), 0);
          break;
      }
      if (scene.empty()) scene.push_back(new_item());
    }
    const bool over_last = roll(0, 30) == 0;  // as after a lost ball: no clear
    const long long before = compose_counts().pixels_composed;
    if (!over_last) {
      redrawn += (long long)W * H * (backdrop ? 2 : 1);
      platform_clear_screen(int(clear >> 16), int(clear >> 8 & 255), int(clear & 255));
      expected.pixels.assign(std::size_t(W) * H, clear);
      if (backdrop) {
        picture_draw(picture_handle(BACKDROP), backdrop_x, -1);
        blit_opaque(*picture_surface(BACKDROP), expected, backdrop_x, -1);
      }
    }
    const std::size_t read_at = roll(0, 8) == 0 ? std::size_t(roll(0, int(scene.size()))) : scene.size() + 1;
    for (std::size_t i = 0; i < scene.size(); ++i) {
      if (i == read_at) {
        ASSERT_EQ(screen_surface().pixels, expected.pixels) << "frame " << frame << ", halfway";
      }
      const SceneItem& item = scene[i];
      const Surface& source = item.kind == 2 ? *lines[std::size_t(item.number)] : *sprite_surface(item.number);
      redrawn += (long long)std::max(0, std::min(W, item.x + source.width) - std::max(0, item.x)) *
                 std::max(0, std::min(H, item.y + source.height) - std::max(0, item.y));
      if (item.kind == 0) {
        sprite_draw(item.number, item.x, item.y);
        blit_opaque(*sprite_surface(item.number), expected, item.x, item.y);
      } else if (item.kind == 1) {
        sprite3d_draw(100 + item.number, item.x, item.y, item.opacity);
        blit_translucent(*sprite_surface(item.number), expected, item.x, item.y, item.opacity);
      } else {
        draw_coverage(lines[std::size_t(item.number)], line_numbers[std::size_t(item.number)], item.x, item.y,
                      item.colour);
        blend_coverage_whole(*lines[std::size_t(item.number)], expected, item.x, item.y, item.colour);
      }
    }
    ASSERT_EQ(screen_surface().pixels, expected.pixels) << "frame " << frame;
    composed += compose_counts().pixels_composed - before;
    const std::vector<ScreenRect>* changes_shown = screen_changes_since_shown();
    if (!changes_shown) {
      shown.pixels = screen_surface().pixels;
    } else {
      for (const ScreenRect& r : *changes_shown)
        for (int row = r.y; row < r.y + r.height; ++row)
          for (int x = r.x; x < r.x + r.width; ++x)
            shown.pixels[std::size_t(row) * W + x] = screen_surface().pixels[std::size_t(row) * W + x];
    }
    platform_flip();  // keeps the shown frame from the same changed places, then they start afresh
    ASSERT_EQ(shown.pixels, expected.pixels) << "frame " << frame << ": the changed places miss a change";
    ASSERT_EQ(shown_frame().pixels, expected.pixels) << "frame " << frame;
    if (roll(0, 60) == 0) {  // a box over the frame for a moment, then the frame back as it was
      const std::vector<uint32_t> kept = screen_surface().pixels;
      begin_drawing_over_screen();
      sprite_draw(0, 5, 5);
      draw_coverage(lines[0], line_numbers[0], 10, 10, rgb(255, 255, 255));
      screen_surface().pixels = kept;
      end_drawing_over_screen();
    }
  }
  // The point of it: far fewer pixels composed than redrawing every frame.
  EXPECT_LT(composed * 3, redrawn) << composed << " pixels composed, " << redrawn << " for redrawing every frame";
}

}  // namespace
