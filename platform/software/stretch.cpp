// The picture scaled to a window of another size: linear filtering, so text keeps even strokes
// instead of doubling every few columns, computed for any part of the target on its own so the
// present can redo only the places that changed. Where the processor has SSE2 (every x86-64) the
// two passes work on several pixels at once, a channel in each 16-bit lane; elsewhere each pixel
// goes alone. Both give the same pixels: each channel is (a * (256 - f) + b * f) / 256, rounded
// down, which never passes 65,280 and so fits a lane.
#include <algorithm>

#include "platform/software/software.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Sixteen bytes of pixels as eight 16-bit channels, the low two pixels or the high two.
inline __m128i low_channels(__m128i pixels) { return _mm_unpacklo_epi8(pixels, _mm_setzero_si128()); }
inline __m128i high_channels(__m128i pixels) { return _mm_unpackhi_epi8(pixels, _mm_setzero_si128()); }

// Two pixels' channels a and b mixed by their weights (256 - f and f, one 16-bit lane each).
inline __m128i mix_channels(__m128i a, __m128i b, __m128i keep, __m128i f) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, keep), _mm_mullo_epi16(b, f)), 8);
}

// Eight channels of four pixels back to pixels, the unused top byte 0 as the scalar mix leaves it.
inline __m128i pixels_of(__m128i low, __m128i high) {
  return _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0x00FFFFFF));
}
#endif

// One row of the two source rows mixed by f, over `count` pixels.
void blend_rows(const uint32_t* upper, const uint32_t* lower, uint32_t* out, int count, uint32_t f) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i keep_lanes = _mm_set1_epi16(short(256 - f)), f_lanes = _mm_set1_epi16(short(f));
  for (; i + 4 <= count; i += 4) {
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
    const __m128i low = mix_channels(low_channels(u), low_channels(l), keep_lanes, f_lanes);
    const __m128i high = mix_channels(high_channels(u), high_channels(l), keep_lanes, f_lanes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), pixels_of(low, high));
  }
#endif
  for (; i < count; ++i) out[i] = mix(upper[i], lower[i], f);
}

// What each target column of a region takes: the first of the two source pixels it reads (in the
// blended row) and their weights, four 16-bit copies of each for the vector pass.
struct Columns {
  std::vector<int> at;
  std::vector<uint16_t> keep, f;  // four lanes a column
};

// The blended row stretched across: out[x] mixes blended[at[x]] and the pixel after it.
void stretch_row(const uint32_t* blended, const Columns& columns, uint32_t* out, int count) {
  int x = 0;
#if defined(__SSE2__)
  for (; x + 4 <= count; x += 4) {
    // Each load brings a column's two source pixels; the pairs of two columns become one
    // register of their first pixels and their second pixels.
    const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blended + columns.at[std::size_t(x)]));
    const __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blended + columns.at[std::size_t(x) + 1]));
    const __m128i p2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blended + columns.at[std::size_t(x) + 2]));
    const __m128i p3 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blended + columns.at[std::size_t(x) + 3]));
    const __m128i pairs01 = _mm_unpacklo_epi32(p0, p1), pairs23 = _mm_unpacklo_epi32(p2, p3);
    const __m128i* keep = reinterpret_cast<const __m128i*>(&columns.keep[std::size_t(x) * 4]);
    const __m128i* f = reinterpret_cast<const __m128i*>(&columns.f[std::size_t(x) * 4]);
    const __m128i low =
        mix_channels(low_channels(pairs01), high_channels(pairs01), _mm_loadu_si128(keep), _mm_loadu_si128(f));
    const __m128i high =
        mix_channels(low_channels(pairs23), high_channels(pairs23), _mm_loadu_si128(keep + 1), _mm_loadu_si128(f + 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pixels_of(low, high));
  }
#endif
  for (; x < count; ++x) {
    const std::size_t at = std::size_t(columns.at[std::size_t(x)]);
    out[x] = mix(blended[at], blended[at + 1], columns.f[std::size_t(x) * 4]);
  }
}

}  // namespace

void stretch_linear(const Surface& source, uint32_t* target, int pitch, int width, int height,
                    const ScreenRect& region) {
  if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) return;
  const int left = std::max(0, region.x), top = std::max(0, region.y);
  const int right = std::min(width, region.x + region.width), bottom = std::min(height, region.y + region.height);
  if (right <= left || bottom <= top) return;
  // Kept from one call to the next: only the present stretches, from the thread that draws.
  static Columns columns;
  const std::size_t count = std::size_t(right - left);
  columns.at.resize(count);
  columns.keep.resize(count * 4);
  columns.f.resize(count * 4);
  const int span_left = source_position(left, source.width, width) >> 8;
  int span_right = span_left + 1;
  for (std::size_t i = 0; i < count; ++i) {
    const int position = source_position(left + int(i), source.width, width);
    columns.at[i] = (position >> 8) - span_left;
    span_right = std::max(span_right, std::min((position >> 8) + 2, source.width));
    std::fill_n(&columns.keep[i * 4], 4, uint16_t(256 - (position & 255)));
    std::fill_n(&columns.f[i * 4], 4, uint16_t(position & 255));
  }
  // Each target row blends its two source rows once over the span it reads, then across.
  static std::vector<uint32_t> blended;
  const int span = span_right - span_left;
  blended.resize(std::size_t(span) + 1);
  for (int y = top; y < bottom; ++y) {
    const int position = source_position(y, source.height, height);
    const int row = position >> 8, fy = position & 255;
    const uint32_t* upper = &source.pixels[std::size_t(row) * source.width + span_left];
    const uint32_t* lower =
        &source.pixels[std::size_t(std::min(row + 1, source.height - 1)) * source.width + span_left];
    blend_rows(upper, lower, blended.data(), span, uint32_t(fy));
    blended[std::size_t(span)] = blended[std::size_t(span) - 1];  // the edge holds
    stretch_row(blended.data(), columns, target + std::size_t(y) * pitch + left, int(count));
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
