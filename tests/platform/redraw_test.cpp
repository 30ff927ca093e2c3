// The back buffer puts back only what the last frame drew over its clear or its backdrop, and
// the present copies only the places that changed: after every frame both must hold exactly what
// clearing and drawing everything anew gives, whatever was drawn, wherever, over whichever
// backdrop, and when the backdrop changes between frames.
#include <gtest/gtest.h>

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
  bool colour_clears;       // clear to changing colours instead of black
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
