// Drawing helpers of the asset generator: hashing, value noise and supersampled painting.
#include "tools/assetgen/canvas.h"

// Makes repeatable noise and paints anti-aliased pictures. hash01 scrambles a lattice point and a
// seed into a fixed value from 0 to 1, and value_noise blends four of these. paint_supersampled
// averages a shader's samples and stores them through put; lift_black comes after painting.
float hash01(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float value_noise(float x, float y, float cell, int seed) {
  const float fx = x / cell, fy = y / cell;
  // floor, not a plain cast, keeps negative positions in the right cell: -0.5 belongs to cell -1,
  // not 0.
  const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  const float tx = smoothstep(0, 1, fx - ix), ty = smoothstep(0, 1, fy - iy);
  const float top = mixf(hash01(ix, iy, seed), hash01(ix + 1, iy, seed), tx);
  const float bottom = mixf(hash01(ix, iy + 1, seed), hash01(ix + 1, iy + 1, seed), tx);
  return mixf(top, bottom, ty);
}

void put(Image& image, int x, int y, Colour c) {
  uint8_t* p = image.at(x, y);
  p[0] = uint8_t(std::lround(clamp01(c.r) * 255));
  p[1] = uint8_t(std::lround(clamp01(c.g) * 255));
  p[2] = uint8_t(std::lround(clamp01(c.b) * 255));
}

void paint_supersampled(Image& image, const Shader& shader, int n) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      Colour sum;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          const Sample s = shader(x + (sx + 0.5f) / n, y + (sy + 0.5f) / n);
          const float a = clamp01(s.a);
          sum = add(sum, scale(s.c, a));
        }
      // Empty samples count in the divisor: 4 white samples of 16 give a quarter of full white.
      put(image, x, y, scale(sum, 1.f / float(n * n)));
    }
}

void lift_black(Image& image, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (image.is_black(x, y)) {
        uint8_t* p = image.at(x, y);
        p[0] = p[1] = p[2] = 1;
      }
}
