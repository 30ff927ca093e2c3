// The generated backdrops: nebulae, gradients, a perspective grid, planets, auroras, circuit
// boards, hexagons, a vortex and ridges. All are kept dark, so that bricks and stars stand out.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/backdrops/picture_files.h"

namespace {

// Channels are meant for 0..1, but nothing limits them here: the painters add light freely and
// paint_backdrop() clamps each sum once at the end.
struct Colour {
  double r, g, b;
};

// Linear blend: t = 0 gives a, t = 1 gives b. t is not clamped, so a value outside 0..1 would run
// past either colour.
Colour mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour add(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Colour scale(Colour a, double s) { return {a.r * s, a.g * s, a.b * s}; }

// Mixes a lattice point and the seed in unsigned arithmetic, where overflow wraps by definition
// and a negative coordinate converts predictably. The same three inputs give the same bits, which
// makes a picture repeatable from its seed.
uint32_t hash(int x, int y, unsigned seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Keeps the low 24 bits and divides by their largest value, so both 0 and 1 can come out.
double random01(int x, int y, unsigned seed) { return (hash(x, y, seed) & 0xFFFFFF) / double(0xFFFFFF); }

// Blends the random values of the four lattice points around (x, y). floor() rather than a plain
// cast keeps the cell right for negative coordinates.
double smooth_noise(double x, double y, unsigned seed) {
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  // The curve is flat at both ends of a cell, so neighbouring cells join without a crease: 0.25
  // becomes 0.0625 * 2.5 = 0.156, while 0.5 stays 0.5.
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double a = random01(ix, iy, seed), b = random01(ix + 1, iy, seed);
  const double c = random01(ix, iy + 1, seed), d = random01(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Sums layers of noise, each about twice as fine and half as strong as the one before. The shifted
// seed gives each layer its own lattice values.
double fbm(double x, double y, unsigned seed, int octaves = 5) {
  double sum = 0, amplitude = 0.5, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * smooth_noise(x, y, seed + i * 101);
    total += amplitude;
    x *= 2.03;
    y *= 2.03;
    amplitude *= 0.5;
  }
  // Dividing by the summed weights brings the result back to 0..1 for whatever number of octaves:
  // five weigh 0.96875 together, four weigh 0.9375.
  return sum / total;
}

// Three cosines a third of a turn apart, each lifted into 0..1. An h of 0 gives about (1, 0.26,
// 0.26); values past 1 simply go round again.
Colour hue(double h) {  // a saturated colour around the wheel, h in 0..1
  const double r = 0.5 + 0.5 * std::cos(6.2832 * (h + 0.0));
  const double g = 0.5 + 0.5 * std::cos(6.2832 * (h + 0.33));
  const double b = 0.5 + 0.5 * std::cos(6.2832 * (h + 0.67));
  return {r, g, b};
}

using Painter = std::function<Colour(double x, double y, int px, int py)>;

Colour nebula(double x, double y, unsigned seed) {
  const double base = fbm(x * 3, y * 3, seed);
  const double detail = fbm(x * 7 + 5, y * 7 + 3, seed + 7);
  // Noise under 0.35 leaves empty sky, and the rest is stretched to 0..1: 0.675 becomes 0.5, then
  // 0.33 after the power. The max() matters because pow() of a negative number with a fractional
  // exponent is NaN.
  const double cloud = std::pow(std::max(0.0, base - 0.35) / 0.65, 1.6);
  const Colour one = hue(random01(1, 2, seed)), two = hue(random01(3, 4, seed));
  Colour c = add(scale(one, cloud * 0.55), scale(two, std::pow(detail, 3) * 0.35));
  return add(c, Colour{0.02, 0.01, 0.05});
}

Colour gradient(double, double y, unsigned seed) {
  const Colour top = scale(hue(random01(5, 5, seed)), 0.05), bottom = scale(hue(random01(6, 6, seed)), 0.32);
  Colour c = mix(top, bottom, std::pow(y, 1.7));
  // A soft bright band centred at 78% of the height: 0.12 at its middle, down to about 0.044 at
  // 0.06 above or below.
  const double glow = std::exp(-std::pow((y - 0.78) / 0.06, 2)) * 0.12;
  return add(c, Colour{glow, glow * 0.6, glow * 0.9});
}

Colour grid(double x, double y, unsigned seed) {
  const double horizon = 0.55;
  const Colour line_colour = scale(hue(0.85 + 0.1 * random01(1, 1, seed)), 0.5);
  if (y < horizon) {
    Colour sky = mix(Colour{0.01, 0.0, 0.04}, Colour{0.16, 0.03, 0.18}, std::pow(y / horizon, 2));
    const double dx = x - 0.5, dy = (y - horizon) * 1.33;
    const double sun = std::sqrt(dx * dx + dy * dy);
    // The stripes repeat every 1/30 of the picture's height; the first quarter of each period
    // stays sky and the rest is lit.
    if (sun < 0.16 && std::fmod((horizon - y) * 60, 2.0) > 0.5) sky = add(sky, Colour{0.28, 0.10, 0.06});
    return sky;
  }
  const double depth = (y - horizon) / (1 - horizon);  // 0 at the horizon, 1 at the bottom
  // Distance grows as the inverse of depth. The floor of 0.02 stops it at 50 and avoids a division
  // by zero on the horizon.
  const double z = 1.0 / std::max(depth, 0.02);
  const double across = (x - 0.5) * z * 8;
  const double along = z * 3;
  const double fx = std::abs(across - std::round(across)), fz = std::abs(along - std::round(along));
  // Measured in grid cells, so it must grow with z to keep the upright lines equally wide on
  // screen: 0.04 * z over 8 * z is 0.005 of the width on each side.
  const double width = 0.04 * z;
  const double on = std::max(fx < width ? 1.0 : 0.0, fz < width * 0.8 ? 1.0 : 0.0);
  // Near the horizon the lines swallow whole cells (from z above 12.5 for the upright ones), so
  // their colour fades with depth instead of ending in a bright bar.
  return add(Colour{0.03, 0.0, 0.05}, scale(line_colour, on * std::min(1.0, depth * 1.8)));
}

Colour planet(double x, double y, unsigned seed) {
  const double cx = 0.72, cy = 0.78, radius = 0.36;
  const double dx = (x - cx) * 1.33, dy = y - cy;
  const double d = std::sqrt(dx * dx + dy * dy);
  Colour space = scale(nebula(x, y, seed), 0.35);
  const Colour body = scale(hue(random01(9, 9, seed)), 0.45);
  // A thin tilted ring in front of the planet's lower half and behind its upper half.
  const double ring = std::abs(dy * 1.0 - dx * 0.25) * 9 / std::max(0.001, std::abs(dx) + 0.35);
  // Measures across the tilted axis four times as strongly, so a constant value traces a flat
  // ellipse. The ring lies between 0.45 and 0.576.
  const double ring_r = std::sqrt(dx * dx + std::pow((dy - dx * 0.25) * 4.0, 2));
  const bool on_ring = ring_r > radius * 1.25 && ring_r < radius * 1.6 && ring < 9;
  if (d < radius) {
    // The part of the sphere's surface direction that faces the viewer. d < radius keeps the
    // root's argument positive.
    const double nz = std::sqrt(1 - (d / radius) * (d / radius));
    // Light falls from the upper left and the front: the middle of the disc gets 0.6, and the side
    // turned away stops at 0.
    const double light = std::max(0.0, (-dx * 0.6 - dy * 0.5) / radius + nz * 0.6);
    const double bands = 0.75 + 0.25 * std::sin((dy / radius) * 14 + fbm(x * 6, y * 20, seed) * 3);
    Colour c = scale(body, std::min(1.0, light) * bands);
    if (on_ring && dy > dx * 0.25) c = add(scale(c, 0.5), Colour{0.18, 0.15, 0.12});
    return c;
  }
  if (on_ring) return add(space, Colour{0.16, 0.13, 0.10});
  return space;
}

Colour aurora(double x, double y, unsigned seed) {
  Colour c = mix(Colour{0.0, 0.01, 0.04}, Colour{0.01, 0.04, 0.08}, y);
  for (int band = 0; band < 3; ++band) {
    const double centre = 0.25 + 0.15 * band + 0.08 * std::sin(x * 6 + band * 2 + fbm(x * 2, band, seed) * 4);
    // A narrow bell curve around the band's centre line. Its noise runs fast along x and does not
    // depend on y, which gives upright rays. Dividing band by 2.0 below keeps the fraction, so the
    // colours are at 0, 0.5 and 1 of the blend.
    const double curtain = std::exp(-std::pow((y - centre) / 0.05, 2)) * (0.5 + 0.5 * fbm(x * 30, band * 3, seed + 3));
    c = add(c, scale(mix(Colour{0.05, 0.45, 0.25}, Colour{0.25, 0.1, 0.4}, band / 2.0), curtain * 0.6));
  }
  return c;
}

Colour circuit(double, double, int px, int py, unsigned seed) {
  const int cell = 20;
  const int cx = px / cell, cy = py / cell, ox = px % cell, oy = py % cell;
  const uint32_t h = hash(cx, cy, seed);
  Colour c{0.0, 0.05, 0.03};
  // Separate bits of one hash decide each feature, so every pixel of a cell agrees. The pad needs
  // three bits all zero, which is one cell in eight on average.
  const bool right = h & 1, down = h & 2, pad = (h & 28) == 0;
  const bool on = (right && oy == cell / 2 && ox >= cell / 2) || (down && ox == cell / 2 && oy >= cell / 2) ||
                  ((right || down) && std::abs(ox - cell / 2) <= 1 && std::abs(oy - cell / 2) <= 1);
  if (on) c = add(c, Colour{0.05, 0.28, 0.16});
  if (pad && std::abs(ox - cell / 2) <= 3 && std::abs(oy - cell / 2) <= 3) c = add(c, Colour{0.25, 0.22, 0.05});
  return c;
}

Colour hexes(double x, double y, unsigned seed) {
  const double size = 0.045;
  const double qx = x * 1.33 / size, qy = y / size;
  // Nearest centre of two offset rectangular lattices gives a hexagonal tiling.
  const double ax = std::round(qx / 1.732) * 1.732, ay = std::round(qy);
  const double bx = std::floor(qx / 1.732) * 1.732 + 0.866, by = std::floor(qy) + 0.5;
  const double da = std::hypot(qx - ax, qy - ay), db = std::hypot(qx - bx, qy - by);
  const double near = std::min(da, db), far = std::max(da, db);
  const double edge = far - near;
  // Every pixel of a tile must get the same numbers, since they pick its shade and hue. The factor
  // 10 keeps centres half a step apart distinct after truncation: 0.5 becomes 5.
  const int id_x = int(da < db ? ax * 10 : bx * 10), id_y = int(da < db ? ay * 10 : by * 10);
  const double shade = 0.15 + 0.25 * random01(id_x, id_y, seed) * (1 - y * 0.6);
  Colour c = scale(hue(0.55 + 0.15 * random01(id_y, id_x, seed)), shade * 0.6);
  if (edge < 0.08) c = add(c, Colour{0.1, 0.12, 0.2});
  return c;
}

Colour vortex(double x, double y, unsigned seed) {
  const double dx = (x - 0.5) * 1.33, dy = y - 0.45;
  const double r = std::sqrt(dx * dx + dy * dy), angle = std::atan2(dy, dx);
  // Three arms: a whole multiple of the angle leaves no seam where atan2() jumps from pi to -pi.
  // The logarithm winds them into a spiral, and the added 0.02 keeps it finite at the centre.
  const double arms = 0.5 + 0.5 * std::sin(angle * 3 + std::log(r + 0.02) * 6 + fbm(x * 4, y * 4, seed) * 2);
  const double fade = std::exp(-r * 3);
  const Colour tint = hue(random01(2, 7, seed));
  return add(scale(tint, std::pow(arms, 3) * fade * 0.6), Colour{0.02, 0.01, 0.04});
}

Colour ridges(double x, double y, unsigned seed) {
  Colour c = mix(Colour{0.02, 0.02, 0.07}, Colour{0.12, 0.05, 0.10}, y);
  const Colour tint = hue(random01(4, 1, seed));
  for (int layer = 0; layer < 4; ++layer) {
    const double top = 0.45 + layer * 0.12 + 0.08 * fbm(x * (3 + layer), layer * 5.0, seed + layer, 4);
    // Layers go from back to front, each one starting lower and painting over those behind. Nearer
    // ridges are darker: the tint's share falls from 0.45 * 0.22 = 0.099 to 0.09 * 0.37 = 0.033.
    if (y > top) c = scale(mix(tint, Colour{0, 0, 0}, 0.55 + layer * 0.12), 0.22 + 0.05 * layer);
  }
  return c;
}

Colour starlight(Colour c, int px, int py, unsigned seed) {
  // About 0.15% of the pixels become stars, some 720 in an 800 by 600 picture. The changed seed
  // and the swapped coordinates draw place and brightness from different hashes.
  if (random01(px, py, seed + 77) > 0.9985) {
    const double b = 0.25 + 0.35 * random01(py, px, seed);
    c = add(c, Colour{b, b, b * 1.1});
  }
  return c;
}

}  // namespace

// Each name here needs its own branch in paint_backdrop(), where the last else paints ridges for
// whatever the branches above did not take.
std::vector<std::string> backdrop_styles() {
  return {"nebula", "gradient", "grid", "planet", "aurora", "circuit", "hexes", "vortex", "ridges"};
}

Canvas paint_backdrop(const std::string& style, unsigned seed, int width, int height) {
  Canvas canvas;
  const auto styles = backdrop_styles();
  // Refused before anything is sized, so the caller can tell failure by a width of 0.
  if (std::find(styles.begin(), styles.end(), style) == styles.end() || width <= 0 || height <= 0) return canvas;
  canvas.width = width;
  canvas.height = height;
  canvas.pixels.resize(std::size_t(width) * height);
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      const double x = double(px) / width, y = double(py) / height;
      Colour c;
      if (style == "nebula")
        c = nebula(x, y, seed);
      else if (style == "gradient")
        c = gradient(x, y, seed);
      else if (style == "grid")
        c = grid(x, y, seed);
      else if (style == "planet")
        c = planet(x, y, seed);
      else if (style == "aurora")
        c = aurora(x, y, seed);
      else if (style == "circuit")
        c = circuit(x, y, px, py, seed);
      else if (style == "hexes")
        c = hexes(x, y, seed);
      else if (style == "vortex")
        c = vortex(x, y, seed);
      else
        c = ridges(x, y, seed);
      // Circuit boards and hexagons are surfaces and not skies, so they get no stars.
      if (style != "circuit" && style != "hexes") c = starlight(c, px, py, seed);
      // Dark enough that every brick and star stays the brightest thing on screen.
      auto channel = [](double v) { return uint32_t(std::clamp(v, 0.0, 1.0) * 140.0 + 0.5); };
      // The channel limit of 140 puts 0.5 at 70 and cuts anything above 1 to 140. The clamp also
      // keeps a channel from spilling into its neighbour's bits.
      canvas.pixels[std::size_t(py) * width + px] = (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
    }
  }
  return canvas;
}
