// The eleven brick pictures, 32 x 16: bevelled faces lit from the top left, with the black rims
// (pictures 1, 2, 3, 7) and the black bottom row (picture 4) that the ball's contact relies on.
#include <cmath>

#include "tools/assetgen/pictures.h"

namespace {

constexpr float PI = 3.14159265f;

struct Rect {
  int x0, y0, x1, y1;  // inclusive pixel corners
};

// The colour of a face at a point, in pixel coordinates.
using Face = Colour (*)(float x, float y);

// Average of a face over one pixel, so fine patterns stay smooth.
Colour face_pixel(Face face, int x, int y) {
  Colour sum;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) sum = add(sum, face(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4));
  return scale(sum, 1.f / 16);
}

// A face inside `area` with a bevel `depth` pixels wide: lit top and left, shaded bottom and right.
void bevelled(Image& image, Rect area, Face face, int depth, float light, float shade) {
  for (int y = area.y0; y <= area.y1; ++y)
    for (int x = area.x0; x <= area.x1; ++x) {
      Colour c = face_pixel(face, x, y);
      const int left = x - area.x0, top = y - area.y0, right = area.x1 - x, bottom = area.y1 - y;
      const int lit = left < top ? left : top;
      const int dark = right < bottom ? right : bottom;
      if (dark < depth && dark <= lit) {
        const float k = shade * (1.f - 0.35f * float(dark) / float(depth));
        c = mix(c, scale(c, 0.25f), k);
      } else if (lit < depth) {
        const float k = light * (1.f - 0.4f * float(lit) / float(depth));
        c = mix(c, Colour{1, 1, 1}, k);
      }
      put(image, x, y, c);
    }
}

// A soft glossy band across the upper face, as on lacquered bricks.
Colour gloss(Colour base, float y, float top, float height) {
  const float v = (y - top) / height;
  const float band = std::exp(-std::pow((v - 0.28f) / 0.16f, 2.f));
  return mix(scale(base, 1.08f - 0.3f * v), Colour{1, 1, 1}, 0.28f * band);
}

Colour lime_face(float x, float y) {
  const Colour c = mix(hex(0x86d418), hex(0xd6f046), clamp01((x + (16 - y) * 0.6f) / 40.f));
  return gloss(c, y, 1, 14);
}

Colour pink_face(float x, float y) {
  // A white sheen runs diagonally over the pink, as if the brick were enamelled.
  const float d = std::fabs((x - 10) - (y - 4) * 1.6f);
  const float sheen = std::exp(-d * d / 30.f);
  const Colour c = mix(hex(0xf27ab8), hex(0xffffff), 0.15f + 0.65f * sheen);
  return gloss(c, y, 2, 12);
}

Colour gold_face(float x, float y) {
  const float v = (y - 1) / 14.f;
  Colour c =
      v < 0.45f ? mix(hex(0xfff2a8), hex(0xf2b72a), v / 0.45f) : mix(hex(0xf2b72a), hex(0x94600a), (v - 0.45f) / 0.55f);
  const float glint = std::exp(-std::pow((v - 0.3f) / 0.08f, 2.f));
  c = mix(c, hex(0xfffbe8), 0.6f * glint * (0.6f + 0.4f * std::sin(x * 0.35f)));
  return c;
}

Colour teal_face(float x, float y) {
  const Colour c = mix(hex(0x22c4c8), hex(0x0f7c90), clamp01(y / 15.f + x / 120.f));
  return gloss(c, y, 0, 15);
}

Colour magenta_face(float x, float y) {
  // The red corner of this brick: a triangle in the top-left corner.
  if (x + y < 9.f) return mix(hex(0xff4a3a), hex(0xc81818), clamp01((x + y) / 9.f));
  const Colour c = mix(hex(0xf03cc8), hex(0xa8148a), clamp01(y / 16.f + x / 100.f));
  return gloss(c, y, 0, 16);
}

Colour mottled_face(float x, float y) {
  const float n = 0.6f * value_noise(x, y, 4.f, 61) + 0.4f * value_noise(x, y, 1.8f, 62);
  const float t = smoothstep(0.4f, 0.6f, n);
  Colour c = mix(hex(0x2f9a34), hex(0xc8302a), t);
  const float grain = 0.85f + 0.3f * value_noise(x, y, 1.f, 63);
  return scale(c, grain);
}

Colour crimson_face(float, float y) { return mix(hex(0xe0283c), hex(0x8a0c1e), clamp01(y / 16.f)); }

Colour silver_face(float x, float y) {
  // Brushed metal: fine horizontal streaks and a bright band across the upper part.
  const float streak = value_noise(x * 0.15f, y, 1.f, 71);
  const float v = (y - 3) / 10.f;
  Colour c = mix(hex(0xe8ecf2), hex(0x7c8290), smoothstep(0.f, 1.f, v));
  c = scale(c, 0.9f + 0.2f * streak);
  c = mix(c, Colour{1, 1, 1}, 0.35f * std::exp(-std::pow((v - 0.2f) / 0.12f, 2.f)));
  // Rivets at both ends.
  for (float rx : {6.f, 25.f}) {
    const float dx = x - rx, dy = y - 8.f;
    const float r2 = dx * dx + dy * dy;
    if (r2 < 2.6f) c = mix(hex(0x5a5e68), hex(0xffffff), clamp01(0.5f - (dx + dy) * 0.4f));
  }
  return c;
}

Colour dark_green_face(float, float y) { return gloss(mix(hex(0x2a8a3a), hex(0x14502a), y / 16.f), y, 0, 16); }

Colour burst_face(float x, float y) {
  const float dx = (x - 16) / 16.f, dy = (y - 8) / 8.f;
  const float r = std::sqrt(dx * dx + dy * dy);
  const float angle = std::atan2(dy, dx);
  const float ray = 0.5f + 0.5f * std::cos(angle * 10.f);
  Colour c = mix(hex(0x3a2aa0), hex(0x8a3ae0), smoothstep(0.3f, 0.7f, ray));
  c = scale(c, 1.15f - 0.45f * clamp01(r));
  return mix(c, hex(0xf0e8ff), std::exp(-r * r / 0.05f));
}

Colour swirl_face(float x, float y) {
  const float dx = (x - 16) / 8.f, dy = (y - 8) / 8.f;
  const float r = std::sqrt(dx * dx + dy * dy);
  const float angle = std::atan2(dy, dx);
  const float arm = std::sin(3.f * angle + 5.f * r);
  Colour c = mix(hex(0xd81e12), hex(0xffd62e), smoothstep(-0.25f, 0.25f, arm));
  return scale(c, 1.05f - 0.15f * clamp01(r / 2.f));
}

// Five-pointed star of outer radius `outer` at (cx, cy): 1 inside, 0 outside.
float star(float x, float y, float cx, float cy, float outer, float turn) {
  const float dx = x - cx, dy = y - cy;
  const float r = std::sqrt(dx * dx + dy * dy);
  const float angle = std::atan2(dy, dx) + PI / 2 + turn;
  float k = std::fmod(angle / (2 * PI) * 5.f + 100.f, 1.f);
  k = std::fabs(k - 0.5f) * 2.f;  // 1 towards a point, 0 between two points
  const float edge = outer * (0.42f + 0.58f * k * k);
  return r < edge ? 1.f : 0.f;
}

Colour star_face(float x, float y) {
  Colour c = mix(hex(0x6a2ab0), hex(0x381066), clamp01(y / 16.f));
  const float stars[5][4] = {{6, 8, 4.6f, 0},
                             {16, 6, 3.4f, 0.3f},
                             {25.5f, 9, 4.6f, -0.2f},
                             {12, 12.5f, 2.2f, 0.5f},
                             {20.5f, 12.5f, 2.2f, 0.1f}};
  for (const auto& s : stars)
    if (star(x, y, s[0], s[1], s[2], s[3]) > 0) {
      const float glow = clamp01(1.2f - std::hypot(x - s[0], y - s[1]) / s[2]);
      c = mix(hex(0xc890ff), hex(0xffffff), glow * 0.8f);
    }
  return c;
}

}  // namespace

Image draw_brick(int number) {
  Image image(32, 16);
  switch (number) {
    case 1:
      bevelled(image, {1, 1, 30, 14}, lime_face, 2, 0.55f, 0.55f);
      break;
    case 2:
      // Violet edge inside the black rim, then the pink-and-white face.
      bevelled(
          image, {1, 1, 30, 14}, [](float, float y) { return mix(hex(0xb060f0), hex(0x5a1a9a), y / 16.f); }, 1, 0.2f,
          0.3f);
      bevelled(image, {2, 2, 29, 13}, pink_face, 2, 0.6f, 0.5f);
      break;
    case 3:
      bevelled(image, {1, 1, 30, 14}, gold_face, 2, 0.6f, 0.6f);
      break;
    case 4:
      bevelled(image, {0, 0, 31, 14}, teal_face, 2, 0.55f, 0.6f);
      break;
    case 5:
      bevelled(image, {0, 0, 31, 15}, magenta_face, 2, 0.5f, 0.6f);
      break;
    case 6:
      bevelled(image, {0, 0, 31, 15}, mottled_face, 2, 0.4f, 0.6f);
      break;
    case 7:
      bevelled(image, {1, 1, 30, 14}, crimson_face, 2, 0.35f, 0.55f);
      bevelled(image, {3, 3, 28, 12}, silver_face, 1, 0.1f, 0.45f);
      break;
    case 19:
      bevelled(image, {0, 0, 31, 15}, dark_green_face, 2, 0.4f, 0.6f);
      break;
    case 20:
      bevelled(image, {0, 0, 31, 15}, burst_face, 1, 0.35f, 0.5f);
      break;
    case 21:
      bevelled(image, {0, 0, 31, 15}, swirl_face, 1, 0.35f, 0.5f);
      break;
    case 22:
      bevelled(image, {0, 0, 31, 15}, star_face, 2, 0.3f, 0.55f);
      break;
  }
  // Solid faces must never hold the colour key, or the ball would slip through them.
  const bool framed = number == 1 || number == 2 || number == 3 || number == 7;
  if (framed)
    lift_black(image, 1, 1, 30, 14);
  else
    lift_black(image, 0, 0, 31, number == 4 ? 14 : 15);
  return image;
}
