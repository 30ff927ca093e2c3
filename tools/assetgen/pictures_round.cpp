// The round pictures: the four balls, the atom's animation frames with their orbiting electrons,
// and the atom's burst from a glossy red sphere to the last sparse fragments.
#include <cmath>

#include "assets/catalogue.h"
#include "tools/assetgen/pictures.h"

namespace {

constexpr float PI = 3.14159265f;

Colour normalised_light_dot(float nx, float ny, float nz, float lx, float ly, float lz) {
  const float len = std::sqrt(lx * lx + ly * ly + lz * lz);
  const float d = (nx * lx + ny * ly + nz * lz) / len;
  return {d, d, d};
}

// A shaded disc of radius r at (cx, cy), anti-aliased at its edge.
Sample sphere_sample(float x, float y, float cx, float cy, float r, Colour base, float shininess, float gloss) {
  const float nx = (x - cx) / r, ny = (y - cy) / r;
  const float d2 = nx * nx + ny * ny;
  if (d2 >= 1.f) return {};
  return {shade_sphere(nx, ny, base, shininess, gloss), 1.f};
}

}  // namespace

Colour shade_sphere(float nx, float ny, Colour base, float shininess, float gloss) {
  const float nz = std::sqrt(std::fmax(0.f, 1.f - nx * nx - ny * ny));
  const float diffuse = std::fmax(0.f, normalised_light_dot(nx, ny, nz, -0.55f, -0.65f, 0.75f).r);
  // Blinn half-vector between the light and the viewer looking down the z axis.
  const float hx = -0.55f, hy = -0.65f, hz = 0.75f + 1.36f;
  const float spec = std::pow(std::fmax(0.f, normalised_light_dot(nx, ny, nz, hx, hy, hz).r), shininess);
  // Light bounced up from below keeps the shadow side from going flat.
  const float bounce = std::pow(std::fmax(0.f, ny), 2.f) * 0.3f * (1.f - nz * 0.5f);
  Colour c = scale(base, 0.16f + 0.9f * diffuse + bounce);
  return add(c, scale(Colour{1, 1, 1}, gloss * spec));
}

// A polished steel look: the sky above the horizon reflects light, the floor below it dark.
Colour chrome(float nx, float ny, Colour lit) {
  const float horizon = 0.12f + 0.25f * nx * nx;
  const float sky = smoothstep(horizon + 0.22f, horizon - 0.22f, ny);
  const Colour reflected = mix(hex(0x40444c), mix(hex(0xdfe6f0), hex(0x9aa6b8), clamp01(-ny)), sky);
  return mix(lit, reflected, 0.3f);
}

bool in_ball_disc(int x, int y) {
  const float dx = x + 0.5f - BALL_CENTRE_X, dy = y + 0.5f - BALL_CENTRE_Y;
  return dx * dx + dy * dy <= BALL_RADIUS * BALL_RADIUS;
}

Image draw_ball(int number) {
  Colour base;
  float shininess = 40, gloss = 0.95f;
  switch (number) {
    case PICTURE_PIERCING_BALL:
      base = hex(0xa8aeb8), shininess = 60;
      break;
    case PICTURE_TITLE_BALL:
      base = hex(0xf2b82a);
      break;
    case PICTURE_SPARE_BALL:
      base = hex(0xe02ac0);
      break;
    default:
      base = hex(0x22c8f0);
      break;
  }
  Image image(32, 32);
  // The disc is exactly the pixels whose centres lie within the radius; its rim pixels are
  // shaded by how much of them the round edge covers, never down to the colour key.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (!in_ball_disc(x, y)) continue;
      Colour sum;
      int inside = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const float px = x + (sx + 0.5f) / 4, py = y + (sy + 0.5f) / 4;
          float nx = (px - BALL_CENTRE_X) / (BALL_RADIUS + 0.4f), ny = (py - BALL_CENTRE_Y) / (BALL_RADIUS + 0.4f);
          const float d = std::sqrt(nx * nx + ny * ny);
          if (d < 1.f) ++inside;
          if (d > 0.999f) nx /= d / 0.999f, ny /= d / 0.999f;
          Colour c = shade_sphere(nx, ny, base, shininess, gloss);
          if (number == PICTURE_PIERCING_BALL) c = chrome(nx, ny, c);
          sum = add(sum, c);
        }
      const float cover = 0.55f + 0.45f * float(inside) / 16.f;
      put(image, x, y, scale(sum, cover / 16.f));
      uint8_t* p = image.at(x, y);
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) p[0] = p[1] = p[2] = 1;
    }
  return image;
}

// ---- atoms ---------------------------------------------------------------------------------

namespace {

constexpr float ATOM_CX = 16.f, ATOM_CY = 16.f;
constexpr float ORBIT_A = 13.f, ORBIT_B = 4.6f;

struct Electron {
  float tilt;   // orbit's turn in the picture plane
  float phase;  // where the electron starts
  int turns;    // whole turns over the fifteen frames, so the loop is seamless
  uint32_t colour;
};

const Electron ELECTRONS[3] = {
    {0.f, 0.f, 1, 0xffe030},                // yellow
    {PI / 3, 2 * PI / 3, 1, 0x40e050},      // green
    {2 * PI / 3, 4 * PI / 3, 1, 0xb060ff},  // violet
};

// Distance in pixels from (u, v), in the orbit's own frame, to the orbit ellipse (approximate).
float orbit_distance(float u, float v) {
  const float f = (u * u) / (ORBIT_A * ORBIT_A) + (v * v) / (ORBIT_B * ORBIT_B) - 1.f;
  const float gu = 2 * u / (ORBIT_A * ORBIT_A), gv = 2 * v / (ORBIT_B * ORBIT_B);
  return std::fabs(f) / std::fmax(1e-4f, std::sqrt(gu * gu + gv * gv));
}

Sample over(Sample below, Sample above) {
  const float a = above.a + below.a * (1 - above.a);
  if (a <= 0) return {};
  const Colour c = scale(add(scale(above.c, above.a), scale(below.c, below.a * (1 - above.a))), 1.f / a);
  return {c, a};
}

Sample atom_sample(float x, float y, int frame) {
  Sample result;
  float ex[3], ey[3], depth[3];
  for (int i = 0; i < 3; ++i) {
    const Electron& e = ELECTRONS[i];
    const float t = e.phase + 2 * PI * float(e.turns) * float(frame - 1) / 15.f;
    const float u = ORBIT_A * std::cos(t), v = ORBIT_B * std::sin(t);
    ex[i] = ATOM_CX + u * std::cos(e.tilt) - v * std::sin(e.tilt);
    ey[i] = ATOM_CY + u * std::sin(e.tilt) + v * std::cos(e.tilt);
    depth[i] = std::sin(t);  // > 0: in front of the nucleus
    // Faint orbit line.
    const float dx = x - ATOM_CX, dy = y - ATOM_CY;
    const float ou = dx * std::cos(e.tilt) + dy * std::sin(e.tilt);
    const float ov = -dx * std::sin(e.tilt) + dy * std::cos(e.tilt);
    const float d = orbit_distance(ou, ov);
    const float line = clamp01(1.f - d / 0.65f);
    if (line > 0) result = over(result, {mix(hex(0x8090c0), hex(e.colour), 0.4f), 0.7f * line});
  }
  auto electron = [&](int i) {
    const Sample s = sphere_sample(x, y, ex[i], ey[i], 2.6f, hex(ELECTRONS[i].colour), 20, 0.9f);
    if (s.a > 0) result = over(result, s);
  };
  for (int i = 0; i < 3; ++i)
    if (depth[i] <= 0) electron(i);
  const Sample nucleus = sphere_sample(x, y, ATOM_CX, ATOM_CY, 4.8f, hex(0xe8241c), 30, 0.9f);
  if (nucleus.a > 0) result = over(result, nucleus);
  for (int i = 0; i < 3; ++i)
    if (depth[i] > 0) electron(i);
  return result;
}

}  // namespace

Image draw_atom(int frame) {
  Image image(32, 32);
  paint_supersampled(image, [frame](float x, float y) { return atom_sample(x, y, frame); });
  return image;
}

// ---- the atom's burst ----------------------------------------------------------------------

namespace {

Sample glossy_red_sphere(float x, float y) {
  const float r = 29.5f;
  const float nx = (x - 32) / r, ny = (y - 32) / r;
  const float d2 = nx * nx + ny * ny;
  if (d2 >= 1.f) return {};
  Colour c = shade_sphere(nx, ny, hex(0xd81818), 50, 1.0f);
  // A window-like reflection and a soft rim light make the ball look lacquered.
  const float band =
      std::exp(-std::pow((ny + 0.58f - 0.35f * nx * nx) / 0.09f, 2.f)) * smoothstep(0.75f, 0.2f, std::fabs(nx + 0.15f));
  c = mix(c, Colour{1, 0.92f, 0.92f}, 0.45f * band);
  const float rim = smoothstep(0.8f, 1.f, std::sqrt(d2)) * clamp01(ny + 0.3f);
  c = add(c, scale(hex(0xff6040), 0.35f * rim));
  const float edge = clamp01((1.f - std::sqrt(d2)) * r * 1.5f);
  return {c, edge};
}

struct Shard {
  float x, y, size, turn, shade;
};

Sample debris_sample(float x, float y, int stage) {
  // Each later stage has fewer, smaller, farther and darker pieces.
  const int counts[6] = {0, 0, 28, 18, 11, 7};
  const float reach[6] = {0, 0, 15, 21, 26, 29};
  const float sizes[6] = {0, 0, 4.6f, 4.2f, 3.8f, 3.3f};
  const float light[6] = {0, 0, 1.0f, 0.95f, 0.85f, 0.75f};
  Sample result;
  if (stage == 2) {  // what is left of the core still glows
    const float r = std::hypot(x - 32, y - 32);
    const float glow = std::exp(-r * r / 60.f);
    result = {mix(hex(0xff2010), hex(0xffd080), glow), 0.85f * glow};
  }
  for (int i = 0; i < counts[stage]; ++i) {
    const float angle = 2 * PI * (float(i) + 0.6f * hash01(i, stage, 11)) / float(counts[stage]);
    const float dist = reach[stage] * (0.55f + 0.45f * hash01(i, 1, 12));
    const Shard s = {32 + dist * std::cos(angle), 32 + dist * std::sin(angle),
                     sizes[stage] * (0.6f + 0.6f * hash01(i, 2, 13)), hash01(i, 3, 14) * PI,
                     light[stage] * (0.7f + 0.3f * hash01(i, 4, 15))};
    // A tumbling triangular shard: three half-planes around its centre.
    const float dx = x - s.x, dy = y - s.y;
    float inside = 1.f;
    float lit = 0.f;
    for (int k = 0; k < 3; ++k) {
      const float a = s.turn + k * 2 * PI / 3;
      const float along = dx * std::cos(a) + dy * std::sin(a);
      inside = std::fmin(inside, clamp01((s.size * 0.5f - along) * 2.f + 0.5f));
      if (k == 0) lit = clamp01(0.5f - along / s.size);
    }
    if (inside > 0) {
      Colour c = mix(hex(0x8a0808), hex(0xff4a2a), lit);
      c = mix(scale(c, s.shade), hex(0xffc0a0), 0.25f * lit * lit);
      result = over(result, {c, inside});
    }
    // Sparks trail each shard towards the centre in the early stages.
    if (stage <= 3) {
      const float sx = 32 + dist * 0.7f * std::cos(angle), sy = 32 + dist * 0.7f * std::sin(angle);
      const float spark = std::exp(-((x - sx) * (x - sx) + (y - sy) * (y - sy)) / 0.5f);
      if (spark > 0.02f) result = over(result, {hex(0xffb040), spark * 0.9f});
    }
  }
  return result;
}

}  // namespace

Image draw_atom_hit(int stage) {
  Image image(64, 64);
  if (stage == 1)
    paint_supersampled(image, glossy_red_sphere);
  else
    paint_supersampled(image, [stage](float x, float y) { return debris_sample(x, y, stage); });
  return image;
}
