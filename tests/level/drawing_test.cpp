// Drawing the brick field: where a brick lands on the screen, clipping, which brick is on top,
// parked bricks, and when the backdrop is drawn.
#include "level/level.h"
#include "tests/level/fixtures.h"
#include "tests/support/harness.h"

namespace {

class DrawingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform_open_screen(200, 100);
    game.field_width = 200;
    game.field_height = 100;
    for (auto* table : {&game.brick_x, &game.brick_y, &game.brick_type}) table->assign(12, 0);
  }
  // Brick k: a 32 x 16 sprite of one colour with a one-pixel black frame.
  void add_brick(int x, int y, uint32_t colour) {
    const int k = game.brick_count++;
    sprite_create(k, 32, 16);
    sprite_fill_rect(k, 1, 1, 30, 14, int(colour >> 16), int(colour >> 8 & 255), int(colour & 255));
    game.brick_x[k] = x;
    game.brick_y[k] = y;
    game.brick_type[k] = 1;
  }
  uint32_t at(int x, int y) { return screen_surface().pixels[std::size_t(y) * screen_surface().width + x]; }
  int lit_pixels() {
    int lit = 0;
    for (uint32_t p : screen_surface().pixels) lit += p != 0;
    return lit;
  }
};

const uint32_t RED = 0xC02020, BLUE = 0x2040E0;

TEST_F(DrawingTest, ABrickIsDrawnFourPixelsLeftOfWhereItCollides) {
  add_brick(50, 20, RED);
  draw_bricks();
  EXPECT_EQ(at(46 + 1, 20 + 1), RED);    // first coloured pixel of the sprite
  EXPECT_EQ(at(46 + 30, 20 + 14), RED);  // last one
  EXPECT_EQ(at(46 + 31, 21), 0u);        // its black frame is drawn too
  EXPECT_EQ(at(46 + 32, 21), 0u);
  EXPECT_EQ(lit_pixels(), 30 * 14);
}

TEST_F(DrawingTest, TheDrawIsOpaqueBlackFrameIncluded) {
  platform_clear_screen(255, 255, 255);
  add_brick(50, 20, RED);
  draw_bricks();
  EXPECT_EQ(at(46, 20), 0u);  // the sprite's black corner covers what was there
  EXPECT_EQ(at(45, 20), 0xFFFFFFu);
  EXPECT_EQ(at(46 + 32, 20), 0xFFFFFFu);
}

TEST_F(DrawingTest, ABrickNearTheLeftEdgeIsCutOff) {
  add_brick(2, 0, RED);  // drawn from x = -2: sprite columns 2..31 show at 0..29
  draw_bricks();
  EXPECT_EQ(at(0, 5), RED);
  EXPECT_EQ(at(28, 5), RED);
  EXPECT_EQ(at(29, 5), 0u);
  EXPECT_EQ(lit_pixels(), 29 * 14);
}

TEST_F(DrawingTest, TheLaterBrickIsDrawnOnTop) {
  add_brick(60, 30, RED);
  add_brick(70, 34, BLUE);
  draw_bricks();
  EXPECT_EQ(at(70, 40), BLUE);  // inside both
  EXPECT_EQ(at(58, 32), RED);   // only under the first
}

TEST_F(DrawingTest, AParkedBrickDrawsNothing) {
  add_brick(game.field_height + 50, game.field_height + 50, RED);
  add_brick(-40, 10, BLUE);  // wholly off the left edge
  draw_bricks();
  EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(DrawingTest, TheBackdropIsDrawnOnlyWhenTheLevelNamesOne) {
  const std::string image = bmp_bytes(solid(150, 60, 0x102030));
  ASSERT_TRUE(picture_register_bmp(BACKDROP_IMAGE, reinterpret_cast<const unsigned char*>(image.data()), image.size()));
  game.backdrop_file_name = "";
  draw_backdrop();
  EXPECT_EQ(lit_pixels(), 0);
  game.backdrop_file_name = "fond.bmp";
  draw_backdrop();
  EXPECT_EQ(at(0, 0), 0x102030u);
  EXPECT_EQ(at(149, 59), 0x102030u);
  EXPECT_EQ(at(150, 59), 0u);  // at its own size, not stretched
  EXPECT_EQ(lit_pixels(), 150 * 60);
  picture_free(BACKDROP_IMAGE);  // a name whose picture did not load draws nothing
  platform_clear_screen(0, 0, 0);
  draw_backdrop();
  EXPECT_EQ(lit_pixels(), 0);
}

}  // namespace
