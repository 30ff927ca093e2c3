// The game's icon for the desktop's menus: three rows of bricks with one knocked out, the cyan
// ball and the paddle under it, on a night-blue tile. Bricks and paddle are laid on whole pixels
// at every size, so the small icons stay sharp; only the ball's round edge is smoothed.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/pictures.h"

namespace {

struct Box {
  int x0, y0, x1, y1;  // pixels x0..x1 - 1, y0..y1 - 1
  bool holds(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

constexpr int COLUMNS = 4, ROWS = 3;
const uint32_t ROW_COLOURS[ROWS] = {0xe8443a, 0xf2b82a, 0x4cc45a};

// A brick with a light top edge and a dark bottom edge once it is big enough to show them.
Colour brick_colour(const Box& brick, float x, float y, Colour base, int size) {
  const int bevel = size >= 48 ? std::max(1, size / 48) : 0;
  if (bevel == 0) return base;
  if (y < brick.y0 + bevel || x < brick.x0 + bevel) return mix(base, Colour{1, 1, 1}, 0.45f);
  if (y >= brick.y1 - bevel || x >= brick.x1 - bevel) return scale(base, 0.55f);
  return base;
}

}  // namespace

Image draw_icon(int size) {
  const int gap = std::max(1, int(std::lround(size / 32.0)));
  const int margin = size <= 16 ? 1 : int(std::lround(size * 0.11));
  const int brick_w = (size - 2 * margin - (COLUMNS - 1) * gap) / COLUMNS;
  const int brick_h = std::max(2, int(std::lround(size * 0.085)));
  const int left = (size - (COLUMNS * brick_w + (COLUMNS - 1) * gap)) / 2;
  // At 16 pixels every row counts: the bricks start at the first row, the ball flies between.
  const int top = size <= 16 ? 1 : int(std::lround(size * 0.10));
  const Box paddle = {int(std::lround(size * 0.30)), int(std::lround(size * 0.82)), int(std::lround(size * 0.70)),
                      int(std::lround(size * 0.82)) + std::max(2, int(std::lround(size * 0.085)))};
  // The ball flies down from the gap it made, centred under it.
  const float ball_r = std::max(1.8f, size * 0.085f);
  const float ball_x = left + 2 * (brick_w + gap) + brick_w * 0.5f;
  const float ball_y = size <= 16 ? 10.7f : size * 0.655f;

  Image image(size, size);
  paint_supersampled(image, [&](float x, float y) -> Sample {
    const float dx = (x - ball_x) / ball_r, dy = (y - ball_y) / ball_r;
    // Lit more evenly than the game's ball, so that it stays bright against the dark tile.
    if (dx * dx + dy * dy < 1.f) return {mix(shade_sphere(dx, dy, hex(0x22c8f0), 40, 0.9f), hex(0x5ae0ff), 0.4f), 1.f};
    if (paddle.holds(x, y)) {
      const float ny = (y - paddle.y0) / float(paddle.y1 - paddle.y0) * 2.f - 1.f;
      return {chrome(0.f, ny, hex(0xd8e0ee)), 1.f};
    }
    for (int row = 0; row < ROWS; ++row)
      for (int column = 0; column < COLUMNS; ++column) {
        if (row == ROWS - 1 && column == 2) continue;  // the brick the ball just broke
        const int x0 = left + column * (brick_w + gap), y0 = top + row * (brick_h + gap);
        const Box brick = {x0, y0, x0 + brick_w, y0 + brick_h};
        if (brick.holds(x, y)) return {brick_colour(brick, x, y, hex(ROW_COLOURS[row]), size), 1.f};
      }
    // The tile: night blue, lighter at the top, never the game's black colour key.
    return {mix(hex(0x233070), hex(0x0a0e26), clamp01(y / float(size))), 1.f};
  });
  return image;
}
