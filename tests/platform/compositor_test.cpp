// The software compositor as every build uses it: the pixel-exact contact test, sprite copies
// clipped at the screen's edges, translucent drawing, pictures painted into sprites, and the
// pointer held on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/software/software.h"
#include "tools/assetgen/formats.h"

namespace {

// Draws into a small software screen and reads single pixels back, so that expectations are exact
// colours or a contact result of 0 or 1. The fixture opens the screen before each test, then
// helpers build sprites from letters or colour formulas, and pictures from a BMP image made in
// memory. The clipping test works out the expected screen from the sprite's own pixels. The tables
// of cases place shapes inside, across and just beyond an edge, where an error of one pixel shows.
constexpr int SCREEN_W = 40, SCREEN_H = 30;

class Compositor : public testing::Test {
 protected:
  // The reset comes before the screen is opened, so that a test does not build on what the one
  // before it left behind.
  void SetUp() override {
    headless_reset();
    platform_open_screen(SCREEN_W, SCREEN_H);
  }
};

// Pixels are stored row by row without a gap. Nothing checks the range: x = 40 would read the
// first pixel of the next row.
uint32_t screen_pixel(int x, int y) { return screen_surface().pixels[std::size_t(y) * SCREEN_W + x]; }

// The sprite must exist, since the surface pointer is used unchecked. The row length comes from
// the surface, as sprites differ in width.
uint32_t sprite_pixel(int sprite, int x, int y) {
  const Surface* s = sprite_surface(sprite);
  return s->pixels[std::size_t(y) * s->width + x];
}

// A sprite from rows of characters: '.' is black, any other letter a colour of its own.
void make_sprite(int number, const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be at least one row and the others should be as
  // long. A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_EQ(sprite_create(number, int(rows[0].size()), int(rows.size())), 1);
  // The character's code becomes the red value: 'x' paints (120, 40, 90). Dots are not painted at
  // all and rely on a new sprite being black.
  for (int y = 0; y < int(rows.size()); ++y)
    for (int x = 0; x < int(rows[y].size()); ++x)
      if (rows[y][x] != '.') sprite_fill_rect(number, x, y, 1, 1, rows[y][x], 40, 90);
}

// ---- contact

enum { SOLID = 1, SOLID_TOO = 2, ALL_BLACK = 3, DOT_TOP_LEFT = 4, DOT_BOTTOM_RIGHT = 5 };

void make_contact_sprites() {
  // The two solid sprites have the same pixels under different numbers, so the cases compare two
  // separate sprites.
  const std::vector<std::string> solid(4, "xxxx");
  make_sprite(SOLID, solid);
  make_sprite(SOLID_TOO, solid);
  make_sprite(ALL_BLACK, std::vector<std::string>(4, "...."));
  make_sprite(DOT_TOP_LEFT, {"r...", "....", "....", "...."});
  make_sprite(DOT_BOTTOM_RIGHT, {"....", "....", "....", "...g"});
}

struct ContactCase {
  const char* what;
  int a, x_a, y_a, b, x_b, y_b;
  int expected;
};

// The sprites are 4 x 4, so one at x = 10 covers columns 10 to 13: a neighbour at 14 merely
// touches it, while one at 13 shares a column. The dot of DOT_BOTTOM_RIGHT placed at 7, 7 falls on
// 7 + 3 = 10 both ways, exactly on the other dot; at 8, 7 it falls on 11, 10 and misses. Number 77
// is never created.
const ContactCase CONTACT_CASES[] = {
    {"touching on the right edge", SOLID, 10, 10, SOLID_TOO, 14, 10, 0},
    {"touching on the left edge", SOLID, 10, 10, SOLID_TOO, 6, 10, 0},
    {"touching on the bottom edge", SOLID, 10, 10, SOLID_TOO, 10, 14, 0},
    {"touching on the top edge", SOLID, 10, 10, SOLID_TOO, 10, 6, 0},
    {"touching at a corner", SOLID, 10, 10, SOLID_TOO, 14, 14, 0},
    {"far apart", SOLID, 0, 0, SOLID_TOO, 30, 20, 0},
    {"one column overlapping", SOLID, 10, 10, SOLID_TOO, 13, 10, 1},
    {"one pixel overlapping at a corner", SOLID, 10, 10, SOLID_TOO, 13, 13, 1},
    {"fully overlapping", SOLID, 10, 10, SOLID_TOO, 10, 10, 1},
    {"overlap where one sprite is all black", SOLID, 10, 10, ALL_BLACK, 11, 11, 0},
    {"all black over solid, the other way round", ALL_BLACK, 10, 10, SOLID, 10, 10, 0},
    {"exactly one shared non-black pixel", DOT_TOP_LEFT, 10, 10, DOT_BOTTOM_RIGHT, 7, 7, 1},
    {"the two dots side by side, not on one pixel", DOT_TOP_LEFT, 10, 10, DOT_BOTTOM_RIGHT, 8, 7, 0},
    {"the only coloured pixel outside the overlap", DOT_TOP_LEFT, 10, 10, SOLID, 11, 11, 0},
    {"the only coloured pixel on the overlap's corner", DOT_BOTTOM_RIGHT, 10, 10, SOLID, 13, 13, 1},
    {"positions far off the screen still compare", SOLID, -5000, 9000, SOLID_TOO, -4998, 9002, 1},
    {"a missing sprite touches nothing", SOLID, 10, 10, 77, 10, 10, 0},
};

TEST_F(Compositor, ContactNeedsOverlapAndANonBlackPixelOfBothOnOnePosition) {
  make_contact_sprites();
  for (const ContactCase& c : CONTACT_CASES) {
    EXPECT_EQ(sprite_contact(c.a, c.x_a, c.y_a, c.b, c.x_b, c.y_b), c.expected) << c.what;
    // Contact must not depend on which sprite is named first, so each case also runs with the two
    // exchanged.
    EXPECT_EQ(sprite_contact(c.b, c.x_b, c.y_b, c.a, c.x_a, c.y_a), c.expected) << c.what << " (swapped)";
  }
}

// ---- clipped copies

constexpr uint32_t BACKGROUND = 0x203040;

// Every pixel of a 6 x 4 sprite has its own colour, black included at (0, 0): copies are opaque.
void make_patterned_sprite(int number) {
  ASSERT_EQ(sprite_create(number, 6, 4), 1);
  // Red grows by 30 a column and green by 50 a row, both up to 160, so no two pixels match and a
  // copy shifted by one pixel is noticed.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      if (x || y) sprite_fill_rect(number, x, y, 1, 1, 10 + x * 30, 10 + y * 50, 5);
}

struct Placement {
  const char* what;
  int x, y;
};

// At x = -3 the sprite's columns 3 to 5 show on screen columns 0 to 2, and at 37 its columns 0 to
// 2 show on 37 to 39. The placements at x = -6 and y = 30 are the first ones wholly outside on
// their sides.
const Placement PLACEMENTS[] = {
    {"across the left edge", -3, 10},
    {"across the right edge", 37, 10},
    {"across the top edge", 12, -2},
    {"across the bottom edge", 12, 28},
    {"across the top-left corner", -5, -3},
    {"across the bottom-right corner", 35, 27},
    {"inside", 20, 12},
    {"wholly off to the left", -6, 10},
    {"wholly off the bottom", 12, 30},
    {"far off", 100000, -100000},
};

TEST_F(Compositor, SpriteCopiesAreClippedAtEveryScreenEdge) {
  make_patterned_sprite(9);
  for (const Placement& p : PLACEMENTS) {
    // Must be the same colour as BACKGROUND, 0x203040, which is what uncovered pixels are compared
    // with.
    platform_clear_screen(0x20, 0x30, 0x40);
    sprite_draw(9, p.x, p.y);
    int differing = 0;
    for (int y = 0; y < SCREEN_H; ++y)
      for (int x = 0; x < SCREEN_W; ++x) {
        // Worked out from the placement alone, over the whole screen, so a pixel drawn outside the
        // sprite counts as an error as much as one left out.
        const bool inside = x >= p.x && x < p.x + 6 && y >= p.y && y < p.y + 4;
        const uint32_t expected = inside ? sprite_pixel(9, x - p.x, y - p.y) : BACKGROUND;
        // Counted and reported once for each placement, as a fault could otherwise print up to
        // 1200 messages.
        if (screen_pixel(x, y) != expected) ++differing;
      }
    EXPECT_EQ(differing, 0) << p.what;
  }
}

// ---- translucent drawing

TEST_F(Compositor, TranslucentDrawAtOpacity200BlendsToTheNearestValue) {
  // The letters just give the sprite its size and are painted over below. The dot at 1, 1 is the
  // one pixel that stays black.
  make_sprite(12, {"ab", "c."});
  sprite_fill_rect(12, 0, 0, 1, 1, 250, 10, 0);
  sprite_fill_rect(12, 1, 0, 1, 1, 255, 255, 255);
  // One step away from black: it must still be blended, which shows that near-black does not count
  // as see-through.
  sprite_fill_rect(12, 0, 1, 1, 1, 0, 0, 1);
  sprite3d_create(13, 12);
  platform_clear_screen(100, 50, 200);
  sprite3d_begin_scene();
  sprite3d_draw(13, 5, 5, 200);
  sprite3d_end_scene();
  // (source x 200 + screen x 55) / 255, to the nearest whole number.
  EXPECT_EQ(screen_pixel(5, 5), rgb(218, 19, 43));    // 217.65, 18.63, 43.14
  // For red, (255 * 200 + 100 * 55) / 255 = 221.57, which becomes 222; cutting off the fraction
  // would give 221 and fail.
  EXPECT_EQ(screen_pixel(6, 5), rgb(222, 211, 243));  // 221.57, 210.78, 243.14
  EXPECT_EQ(screen_pixel(5, 6), rgb(22, 11, 44));     // 21.57, 10.78, 43.92
  EXPECT_EQ(screen_pixel(6, 6), rgb(100, 50, 200)) << "black is see-through";
  EXPECT_EQ(screen_pixel(4, 5), rgb(100, 50, 200));
  EXPECT_EQ(screen_pixel(7, 7), rgb(100, 50, 200));
}

TEST_F(Compositor, TranslucentDrawShowsTheSpritesCurrentPixelsAndIsClipped) {
  make_sprite(12, {"aa", "aa"});
  sprite3d_create(13, 12);
  sprite_fill_rect(12, 0, 0, 2, 2, 0, 255, 0);  // repainted after the 3D sprite was made
  platform_clear_screen(0, 0, 100);
  // At x = -1 and the last line, three of the four pixels fall off the screen. The one at column
  // 1, row 0 of the sprite lands on 0, 29.
  sprite3d_draw(13, -1, SCREEN_H - 1, 255);
  EXPECT_EQ(screen_pixel(0, SCREEN_H - 1), rgb(0, 255, 0));
  EXPECT_EQ(screen_pixel(1, SCREEN_H - 1), rgb(0, 0, 100));
  EXPECT_EQ(screen_pixel(0, SCREEN_H - 2), rgb(0, 0, 100));
  sprite3d_draw(13, 10, 10, 0);
  EXPECT_EQ(screen_pixel(10, 10), rgb(0, 0, 100)) << "opacity 0 leaves the screen as it was";
}

// ---- pictures painted into sprites

// The BMP image (the asset generator's writer) of a picture given as rows of 0x00RRGGBB values.
Bytes bmp_of_rows(const std::vector<std::vector<uint32_t>>& rows) {
  // Rows are joined from top to bottom into one list. The first row sets the width, so there must
  // be at least one and all must have the same length.
  std::vector<uint32_t> pixels;
  for (const std::vector<uint32_t>& row : rows) pixels.insert(pixels.end(), row.begin(), row.end());
  return bmp_image(image_of_pixels(int(rows[0].size()), int(rows.size()), pixels));
}

TEST_F(Compositor, PicturesPaintIntoSpritesClippedToTheSprite) {
  const std::vector<std::vector<uint32_t>> picture = {
      {0x110000, 0x220000, 0x330000},
      {0x001100, 0x002200, 0x003300},
  };
  const Bytes image = bmp_of_rows(picture);
  ASSERT_GT(picture_register_bmp(40, image.data(), image.size()), 0);

  struct Case {
    const char* what;
    int x, y;
  };
  // At -1, -1 the picture's pixel 1, 1 (0x002200) lands on the sprite's 0, 0. At 3, 2 just
  // 0x110000 fits, in the sprite's last corner. At x = 4 the picture starts one column past the
  // sprite.
  const Case cases[] = {
      {"inside", 1, 1},
      {"over the top-left corner", -1, -1},
      {"over the bottom-right corner", 3, 2},
      {"wholly outside", 4, 0},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so that pixels painted by the case before cannot pass for this
    // one's.
    ASSERT_EQ(sprite_create(20, 4, 3), 1);
    sprite_paint_picture(20, picture_handle(40), c.x, c.y);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        const int px = x - c.x, py = y - c.y;
        const bool covered = px >= 0 && px < 3 && py >= 0 && py < 2;
        // The picture is indexed only where it covers the sprite, as px and py can be negative or
        // too large elsewhere.
        EXPECT_EQ(sprite_pixel(20, x, y), covered ? picture[py][px] : 0u) << c.what << " at " << x << "," << y;
      }
  }
  // The last case painted wholly outside, so the sprite is still black here and a stray pixel at
  // 0, 0 would show.
  sprite_paint_picture(20, picture_handle(41), 0, 0);  // nothing is registered there
  EXPECT_EQ(sprite_pixel(20, 0, 0), 0u);
}

}  // namespace
