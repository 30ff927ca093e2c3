// Drawing helpers of the asset generator: an 8-bit RGB image, colours in floating point, and
// supersampled painting so every curved edge of a picture is anti-aliased against black.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

struct Colour {
  float r = 0, g = 0, b = 0;
};

// A colour with coverage: what one sample of a shape gives (alpha 0 = nothing there).
struct Sample {
  Colour c;
  float a = 0;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // row-major from the top, three bytes per pixel

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgb(std::size_t(w) * h * 3, 0) {}
  uint8_t* at(int x, int y) { return &rgb[(std::size_t(y) * width + x) * 3]; }
  const uint8_t* at(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
  bool is_black(int x, int y) const {
    const uint8_t* p = at(x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  }
};

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float mixf(float a, float b, float t) { return a + (b - a) * t; }
inline float smoothstep(float e0, float e1, float v) {
  const float t = clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline Colour mix(Colour a, Colour b, float t) { return {mixf(a.r, b.r, t), mixf(a.g, b.g, t), mixf(a.b, b.b, t)}; }
inline Colour scale(Colour a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Colour add(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Colour hex(uint32_t v) {
  return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f};
}

// Fixed pseudo-random numbers so the same picture comes out of every build.
float hash01(int x, int y, int seed);
// Smooth value noise in 0..1 over a lattice of the given cell size.
float value_noise(float x, float y, float cell, int seed);

using Shader = std::function<Sample(float x, float y)>;

// Paints every pixel of the image with the average of n x n samples of the shader, composited
// over black (the colour key). Samples are taken in pixel coordinates, (0,0) the top-left corner.
void paint_supersampled(Image& image, const Shader& shader, int n = 4);

// Writes one pixel from a float colour, rounding and clamping.
void put(Image& image, int x, int y, Colour c);

// Raises every pure-black pixel of a rectangle to the darkest non-black grey, for shapes that
// must be solid under the colour key.
void lift_black(Image& image, int x0, int y0, int x1, int y1);
