// The picture scaled to a window of another size: linear filtering, so text keeps even strokes
// instead of doubling every few columns, computed for any part of the target on its own so the
// present can redo only the places that changed.
#include <algorithm>

#include "platform/software/software.h"

namespace {

// Where target position `t` of `target_size` samples the source, in 1/256 of a source pixel:
// pixel centres line up, and the edges hold the edge pixels.
int source_position(int t, int source_size, int target_size) {
  const long long numerator = (2LL * t + 1) * source_size - target_size;
  const long long position = numerator * 256 / (2LL * target_size);
  return int(std::clamp<long long>(position, 0, (source_size - 1) * 256LL));
}

// a * (256 - f) + b * f, over 256, in each of the three channels at once.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t keep = 256 - f;
  const uint32_t red_blue = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * f) >> 8) & 0xFF00FF;
  const uint32_t green = (((a & 0x00FF00) * keep + (b & 0x00FF00) * f) >> 8) & 0x00FF00;
  return red_blue | green;
}

}  // namespace

void stretch_linear(const Surface& source, uint32_t* target, int pitch, int width, int height,
                    const ScreenRect& region) {
  if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) return;
  const int left = std::max(0, region.x), top = std::max(0, region.y);
  const int right = std::min(width, region.x + region.width), bottom = std::min(height, region.y + region.height);
  if (right <= left || bottom <= top) return;
  // Kept from one call to the next: only the present stretches, from the thread that draws.
  static std::vector<int> column_x, column_f;
  column_x.resize(std::size_t(right - left));
  column_f.resize(std::size_t(right - left));
  for (int x = left; x < right; ++x) {
    const int position = source_position(x, source.width, width);
    column_x[std::size_t(x - left)] = position >> 8;
    column_f[std::size_t(x - left)] = position & 255;
  }
  // Each target row blends its two source rows once over the span it reads, then across.
  const int span_left = column_x.front(), span_right = std::min(column_x.back() + 2, source.width);
  static std::vector<uint32_t> blended;
  blended.resize(std::size_t(span_right - span_left) + 1);
  for (int y = top; y < bottom; ++y) {
    const int position = source_position(y, source.height, height);
    const int row = position >> 8, fy = position & 255;
    const uint32_t* upper = &source.pixels[std::size_t(row) * source.width];
    const uint32_t* lower = &source.pixels[std::size_t(std::min(row + 1, source.height - 1)) * source.width];
    for (int sx = span_left; sx < span_right; ++sx)
      blended[std::size_t(sx - span_left)] = mix(upper[sx], lower[sx], uint32_t(fy));
    blended[std::size_t(span_right - span_left)] = blended[std::size_t(span_right - span_left - 1)];  // the edge holds
    uint32_t* out = target + std::size_t(y) * pitch;
    for (int x = left; x < right; ++x) {
      const std::size_t at = std::size_t(column_x[std::size_t(x - left)] - span_left);
      out[x] = mix(blended[at], blended[at + 1], uint32_t(column_f[std::size_t(x - left)]));
    }
  }
}

ScreenRect stretched_rect(const ScreenRect& r, int source_width, int source_height, int width, int height) {
  // A source pixel reaches the target samples up to one source pixel away on either side.
  const long long x0 = (static_cast<long long>(r.x) - 1) * width / source_width - 1;
  const long long y0 = (static_cast<long long>(r.y) - 1) * height / source_height - 1;
  const long long x1 = (static_cast<long long>(r.x) + r.width + 1) * width / source_width + 2;
  const long long y1 = (static_cast<long long>(r.y) + r.height + 1) * height / source_height + 2;
  const int left = int(std::max(0LL, x0)), top = int(std::max(0LL, y0));
  const int right = int(std::min<long long>(width, x1)), bottom = int(std::min<long long>(height, y1));
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}
