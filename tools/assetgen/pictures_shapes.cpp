// The paddles (plain bars in the top eight rows, armoured faces over all sixteen), the missile
// and the six capsules, and the dispatcher that draws any picture by its number.
#include <cmath>

#include "tools/assetgen/catalogue.h"
#include "tools/assetgen/pictures.h"

namespace {

constexpr float PI = 3.14159265f;

// Coverage of a rounded rectangle with corner radius r, anti-aliased over about one pixel.
float rounded_rect(float x, float y, float x0, float y0, float x1, float y1, float r) {
  const float cx = std::fmax(x0 + r, std::fmin(x, x1 - r));
  const float cy = std::fmax(y0 + r, std::fmin(y, y1 - r));
  const float d = std::hypot(x - cx, y - cy) - r;
  return clamp01(0.5f - d * 2.f);
}

// Light across a horizontal cylinder: v is -1 at its top edge and +1 at its bottom edge.
Colour shade_tube(float v, Colour base, float gloss) {
  const float nz = std::sqrt(std::fmax(0.f, 1.f - v * v));
  const float diffuse = std::fmax(0.f, 0.35f * -v + 0.85f * nz);
  const float spec = std::pow(std::fmax(0.f, 1.f - std::fabs(v + 0.45f) * 2.6f), 3.f);
  return add(scale(base, 0.22f + 0.85f * diffuse), scale(Colour{1, 1, 1}, gloss * spec));
}

Sample plain_paddle(float x, float y, float width, Colour bar) {
  if (y >= 8.f) return {};  // the lower half stays colour key: the ball meets the bar's top half only
  const float cover = rounded_rect(x, y, 0, 0, width, 8, 4);
  if (cover <= 0) return {};
  const float v = (y - 4.f) / 4.f;
  // Silver caps at both ends, a thin groove between cap and bar.
  const float cap = 6.f;
  Colour base = bar;
  if (x < cap || x > width - cap) base = hex(0xc8ccd4);
  if (std::fabs(x - cap) < 0.6f || std::fabs(x - (width - cap)) < 0.6f) base = scale(bar, 0.35f);
  return {shade_tube(v, base, 0.7f), cover};
}

// The armoured face: green plates with yellow rivets over a yellow-and-green hazard band and
// yellow launch tubes at both ends, filling the whole sixteen rows.
Colour armoured_paddle(float x, float y, float width) {
  const float end = 7.f;
  Colour c;
  if (x < end || x > width - end) {
    const float v = (x < end ? x : width - x) / end;  // 0 at the outer end
    c = shade_tube((y - 8.f) / 8.5f, mix(hex(0xe8c820), hex(0xfff080), 0.3f * v), 0.6f);
    if (std::fabs(y - 4.f) < 0.7f || std::fabs(y - 12.f) < 0.7f) c = scale(c, 0.45f);
  } else if (y < 8.f) {
    c = shade_tube((y - 4.f) / 4.5f, hex(0x2e9a3c), 0.45f);
    // Plates of equal width between the two tubes, seams between them, a rivet in each.
    const float inner = width - 2 * end;
    const float plate_width = inner / std::round(inner / 8.f);
    const float plate = std::fmod(x - end, plate_width);
    if (plate < 0.8f) c = scale(c, 0.4f);
    const float rx = plate - plate_width * 0.5f - 0.4f, ry = y - 4.f;
    if (rx * rx + ry * ry < 1.6f) c = mix(hex(0xa08010), hex(0xfff0a0), clamp01(0.5f - (rx + ry) * 0.5f));
  } else if (y < 12.f) {
    const float stripe = std::fmod(x + y + 100.f, 6.f);
    c = stripe < 3.f ? hex(0xf0d028) : hex(0x1e6a2a);
    c = scale(c, 1.0f - 0.15f * (y - 8.f) / 4.f);
  } else {
    c = shade_tube((y - 14.f) / 2.5f, hex(0x1f6a2c), 0.25f);
  }
  return c;
}

Image paddle_image(int number) {
  const bool big = number == PICTURE_BIG_PADDLE || number == PICTURE_BIG_ARMED_PADDLE;
  const int width = big ? 96 : 48;
  Image image(width, 16);
  if (number == PICTURE_SMALL_PADDLE || number == PICTURE_BIG_PADDLE) {
    const Colour bar = number == PICTURE_SMALL_PADDLE ? hex(0xf04a1a) : hex(0xb4e02a);
    paint_supersampled(image, [&](float x, float y) { return plain_paddle(x, y, float(width), bar); });
    return image;
  }
  paint_supersampled(image, [&](float x, float y) {
    Colour c = armoured_paddle(x, y, float(width));
    // Bevelled outline: a lighter top-left edge and a dark green bottom-right edge.
    if (x < 1 || y < 1) c = mix(c, Colour{1, 1, 0.8f}, 0.35f);
    if (x > width - 1 || y > 15) c = mix(c, hex(0x0a2a10), 0.7f);
    return Sample{c, 1.f};
  });
  lift_black(image, 0, 0, width - 1, 15);
  return image;
}

// The upright rocket: red nose cone and fins, a yellow body with a red band, a short flame.
Sample missile_sample(float x, float y) {
  const float cx = 7.5f;
  const float dx = x - cx;
  Sample s;
  // Flame under the tail.
  if (y > 11.5f && y < 14.8f) {
    const float w = 1.9f * (14.8f - y) / 3.3f + 0.2f;
    const float a = clamp01((w - std::fabs(dx)) * 2.f);
    const float core = clamp01(1.f - std::fabs(dx) / w) * clamp01((14.8f - y) / 2.f);
    if (a > 0) s = {mix(hex(0xff3a00), hex(0xffff60), core), a};
  }
  // Fins: triangles at both sides of the lower body.
  if (y > 8.f && y < 13.f) {
    const float reach = 2.f + 3.2f * (y - 8.f) / 5.f;
    const float a = clamp01((reach - std::fabs(dx)) * 2.f) * clamp01((13.f - y) * 2.f);
    if (a > 0) s = {scale(hex(0xe02020), 0.75f + 0.4f * clamp01(-dx / 4.f)), a};
  }
  // Body and nose: a body 4 pixels wide, rounding to a point at the top.
  const float half = y < 5.f ? 2.2f * std::sqrt(clamp01((y - 0.2f) / 4.8f)) : 2.2f;
  if (y > 0.2f && y < 12.5f) {
    const float a = clamp01((half - std::fabs(dx)) * 2.f);
    if (a > 0) {
      const float u = dx / 2.2f;
      Colour base = y < 5.f ? hex(0xf02a1c) : hex(0xffe040);
      if (y > 7.5f && y < 8.8f) base = hex(0xe8281c);
      s = {shade_tube(u, base, 0.6f), a};
    }
  }
  return s;
}

// A capsule lying across the picture, centred where its sprite (painted at (1,1)) is centred.
Sample capsule_sample(float x, float y, Colour base, bool zigzag) {
  const float x0 = 2.5f, x1 = 27.5f, y0 = 8.f, y1 = 22.f;
  const float cover = rounded_rect(x, y, x0, y0, x1, y1, 7.f);
  if (cover <= 0) return {};
  const float v = (y - 15.f) / 7.f;
  const float u = (x - 15.f) / 12.5f;
  Colour c = base;
  if (zigzag) {
    // A bright zig-zag band runs round the middle of the capsule.
    const float tri = std::fabs(std::fmod(x + 100.f, 6.f) - 3.f) / 3.f;  // 0..1
    const float centre = (tri - 0.5f) * 5.f + 15.f;
    const float d = std::fabs(y - centre);
    c = mix(scale(base, 0.62f), mix(base, Colour{1, 1, 1}, 0.6f), smoothstep(2.2f, 1.3f, d));
  } else {
    // Ribs: rounded ridges across the body.
    const float rib = 0.5f + 0.5f * std::cos((x - 15.f) * 2 * PI / 3.5f);
    c = scale(base, 0.72f + 0.38f * rib);
  }
  // End caps a little lighter, as if the shell were thicker there.
  const float end = smoothstep(0.72f, 0.86f, std::fabs(u));
  c = mix(c, mix(base, Colour{1, 1, 1}, 0.35f), end);
  return {shade_tube(v, c, 0.75f), cover};
}

Image capsule_image(int number) {
  Colour base;
  bool zigzag = false;
  switch (number) {
    case PICTURE_CAPSULE_BLEU:
      base = hex(0x2a64f0);
      break;
    case PICTURE_CAPSULE_JAUNE:
      base = hex(0xc8b444);
      break;
    case PICTURE_CAPSULE_ROSE:
      base = hex(0xff78c0);
      break;
    case PICTURE_CAPSULE_ROUGE:
      base = hex(0xe02424);
      break;
    case PICTURE_CAPSULE_OR:
      base = hex(0xffbc1c), zigzag = true;
      break;
    default:
      base = hex(0x9a38e8), zigzag = true;
      break;
  }
  Image image(32, 32);
  paint_supersampled(image, [&](float x, float y) { return capsule_sample(x, y, base, zigzag); });
  return image;
}

}  // namespace

Image draw_paddle(int number) { return paddle_image(number); }

Image draw_missile() {
  Image image(16, 16);
  paint_supersampled(image, missile_sample);
  return image;
}

Image draw_capsule(int number) { return capsule_image(number); }

Image draw_picture(const PictureSpec& spec) {
  const int n = spec.number;
  if (n < PICTURE_PIERCING_BALL) return draw_brick(n);
  if (n >= PICTURE_PIERCING_BALL && n <= PICTURE_BALL) return draw_ball(n);
  if (n == PICTURE_SMALL_PADDLE || n == PICTURE_BIG_PADDLE || n == PICTURE_SMALL_ARMED_PADDLE ||
      n == PICTURE_BIG_ARMED_PADDLE)
    return draw_paddle(n);
  if (n == PICTURE_MISSILE) return draw_missile();
  if (n >= PICTURE_CAPSULE_BLEU && n <= PICTURE_CAPSULE_VIOLET) return draw_capsule(n);
  if (n >= PICTURE_FIRST_ATOM_FRAME && n < PICTURE_FIRST_ATOM_FRAME + ATOM_FRAME_COUNT)
    return draw_atom(n - PICTURE_FIRST_ATOM_FRAME + 1);
  return draw_atom_hit(n - PICTURE_FIRST_ATOM_HIT + 1);
}
