// The built-in pictures and sounds as the game holds them: the catalogue names each number once,
// every file image parsed back byte by byte against it (sizes, formats, lengths), the colour-key
// shapes the play rules rely on under the names the game uses, clean sound ends, and that the
// embedded bytes are exactly what the generator makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/builtin_assets.h"
#include "level/level_format.h"
#include "platform/software/software.h"
#include "shell/state/game_state.h"
#include "tools/assetgen/catalogue.h"
#include "tools/assetgen/formats.h"

namespace {

// Little-endian: the first byte is the lowest, so 36 00 00 00 reads as 54. The top byte is widened
// to unsigned before its shift, because 0x80 or more shifted by 24 would reach the sign bit of an
// int. Reading single bytes also lets p sit at any alignment; the caller makes sure four bytes are
// there.
uint32_t u32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t u16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

// A picture read straight from its BMP bytes: pixels from the top row down, 0x00RRGGBB.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  // Black means exactly zero: even 0x010101 counts as lit. There is no bounds check, so x and y
  // must lie inside the picture.
  bool black(int x, int y) const { return rgb[std::size_t(y) * width + x] == 0; }
};

// Takes the header at its word and checks nothing: it expects 54 header bytes, three bytes a pixel
// and a positive height. The header fields themselves are compared with the catalogue in a test
// further down.
Pixels read_bmp_pixels(const EmbeddedFile& file) {
  Pixels out;
  out.width = int(u32(file.data + 18));
  out.height = int(u32(file.data + 22));
  // BMP rows are padded to a multiple of four bytes, and the integer division does the rounding:
  // 32 pixels give 96 bytes and stay 96, 10 pixels give 30 and become 32.
  const std::size_t row = (std::size_t(out.width) * 3 + 3) / 4 * 4;
  out.rgb.resize(std::size_t(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // The file stores the bottom row first, so output row y is stored row height - 1 - y. In a
    // 32x16 picture, row 0 starts at 54 + 96 * 15 = 1494.
    const unsigned char* line = file.data + 54 + row * std::size_t(out.height - 1 - y);
    // Each stored pixel is blue, green, red, hence the indices running backwards from + 2.
    for (int x = 0; x < out.width; ++x)
      out.rgb[std::size_t(y) * out.width + x] = rgb(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
  }
  return out;
}

// Linear search; the first entry with the number wins, and nullptr means that no entry has it.
const EmbeddedFile* find_picture(int number) {
  for (int i = 0; i < BUILTIN_PICTURE_COUNT; ++i)
    if (BUILTIN_PICTURES[i].number == number) return &BUILTIN_PICTURES[i];
  return nullptr;
}

// ASSERT_ macros need a function returning void, so an unknown number is recorded with EXPECT_NE
// and an empty picture comes back. Callers that ASSERT a width or height next then stop before
// indexing into its empty pixel list.
Pixels picture_pixels(int number) {
  const EmbeddedFile* file = find_picture(number);
  EXPECT_NE(file, nullptr) << "picture " << number;
  return file ? read_bmp_pixels(*file) : Pixels{};
}

// ---- pictures --------------------------------------------------------------------------------

TEST(BuiltinPictures, TheCatalogueNamesEachNumberOnce) {
  std::vector<int> numbers;
  // Works on a copy of the numbers, since sorting is what brings duplicates side by side for
  // adjacent_find.
  for (const PictureSpec& spec : PICTURE_SPECS) numbers.push_back(spec.number);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << "a picture number twice";
  for (const PictureSpec& spec : PICTURE_SPECS) {
    EXPECT_GT(spec.number, 0);
    EXPECT_NE(spec.number, BACKDROP_IMAGE) << "the backdrop's number is the level's own";
  }
}

// Other tests here pair BUILTIN_PICTURES[i] with PICTURE_SPECS[i] by index alone, which is only
// meaningful while this order holds. The counts are asserted first so that the loop cannot run
// past the shorter table.
TEST(BuiltinPictures, AreTheCataloguesInRegistrationOrder) {
  ASSERT_EQ(BUILTIN_PICTURE_COUNT, PICTURE_SPEC_COUNT);
  for (int i = 0; i < PICTURE_SPEC_COUNT; ++i)
    EXPECT_EQ(BUILTIN_PICTURES[i].number, PICTURE_SPECS[i].number) << "entry " << i;
}

TEST(BuiltinPictures, AreUncompressedBottomUpTwentyFourBitBmpsOfTheirSize) {
  for (int i = 0; i < BUILTIN_PICTURE_COUNT; ++i) {
    const EmbeddedFile& file = BUILTIN_PICTURES[i];
    const PictureSpec& expected = PICTURE_SPECS[i];
    SCOPED_TRACE("picture " + std::to_string(expected.number));
    // Must stop the test when it fails: the fields read below reach up to byte 49, and pixels
    // start at byte 54.
    ASSERT_GE(file.size, 54u);
    const unsigned char* d = file.data;
    EXPECT_EQ(d[0], 'B');
    EXPECT_EQ(d[1], 'M');
    // Computed from the catalogue's size rather than the file's header, so a wrong header cannot
    // confirm itself. A 32x16 picture has 96 * 16 = 1536 pixel bytes and a file size of 1590.
    const std::size_t row = (std::size_t(expected.width) * 3 + 3) / 4 * 4;
    const std::size_t pixel_bytes = row * std::size_t(expected.height);
    EXPECT_EQ(u32(d + 2), file.size);
    EXPECT_EQ(file.size, 54 + pixel_bytes);
    EXPECT_EQ(u32(d + 10), 54u);  // pixels right after the headers: no palette
    EXPECT_EQ(u32(d + 14), 40u);  // BITMAPINFOHEADER
    EXPECT_EQ(int32_t(u32(d + 18)), expected.width);
    // The cast matters: BMP heights are signed, and a top-down file of 16 rows would hold
    // 0xFFFFFFF0, which has to compare as -16.
    EXPECT_EQ(int32_t(u32(d + 22)), expected.height);  // positive: bottom-up
    EXPECT_EQ(u16(d + 26), 1);
    EXPECT_EQ(u16(d + 28), 24);
    EXPECT_EQ(u32(d + 30), 0u);  // no compression
    EXPECT_EQ(u32(d + 46), 0u);  // no palette colours
    // The game's own decoder reads the same pixels.
    Surface decoded;
    ASSERT_TRUE(decode_bmp(file.data, file.size, decoded));
    const Pixels pixels = read_bmp_pixels(file);
    EXPECT_EQ(decoded.width, expected.width);
    EXPECT_EQ(decoded.height, expected.height);
    // Compares the decoder with this file's own reader, so row order, channel order and the
    // 0x00RRGGBB layout must all agree.
    EXPECT_EQ(decoded.pixels, pixels.rgb);
  }
}

// Both corners are included: 0, 0, 31, 15 covers 512 pixels. Each black pixel adds 1 through
// bool-to-int conversion, and the rectangle must lie inside the picture.
int count_black(const Pixels& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += p.black(x, y);
  return n;
}

TEST(BuiltinPictures, FramedBricksHaveAOnePixelBlackRimAroundASolidFace) {
  for (int type : {1, 2, 3, 7}) {
    const int number = brick_picture_number(type);
    SCOPED_TRACE("brick picture " + std::to_string(number));
    const Pixels p = picture_pixels(number);
    ASSERT_EQ(p.width, 32);
    for (int x = 0; x < 32; ++x) EXPECT_TRUE(p.black(x, 0) && p.black(x, 15)) << "column " << x;
    for (int y = 0; y < 16; ++y) EXPECT_TRUE(p.black(0, y) && p.black(31, y)) << "row " << y;
    // Everything inside the rim, 30 x 14 = 420 pixels, must be lit: a black pixel there would be a
    // hole in the face.
    EXPECT_EQ(count_black(p, 1, 1, 30, 14), 0);
  }
}

TEST(BuiltinPictures, TealBrickHasABlackBottomRowOnly) {
  const Pixels p = picture_pixels(brick_picture_number(4));
  ASSERT_EQ(p.height, 16);
  // All 32 pixels of row 15 are black; the next check wants none in the 15 rows above.
  EXPECT_EQ(count_black(p, 0, 15, 31, 15), 32);
  EXPECT_EQ(count_black(p, 0, 0, 31, 14), 0);
}

TEST(BuiltinPictures, OtherBricksAreSolidThroughout) {
  for (int type : {5, 6, 8, 9, 10, 11}) {
    const int number = brick_picture_number(type);
    const Pixels p = picture_pixels(number);
    ASSERT_EQ(p.width, 32);
    EXPECT_EQ(count_black(p, 0, 0, 31, 15), 0) << "brick picture " << number;
  }
}

TEST(BuiltinPictures, BallsAreTwentyPixelDiscsAtColumnsSixToTwentyFiveRowsFiveToTwentyFour) {
  for (int number : {PICTURE_PIERCING_BALL, PICTURE_TITLE_BALL, PICTURE_SPARE_BALL, PICTURE_BALL}) {
    SCOPED_TRACE("ball picture " + std::to_string(number));
    const Pixels p = picture_pixels(number);
    ASSERT_EQ(p.width, 32);
    // Start values outside 0..31 on the far side, so that the first lit pixel replaces them all
    // and an entirely black picture fails the limits below.
    int min_x = 99, max_x = -1, min_y = 99, max_y = -1;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Measures from the pixel's centre to the point (16, 15), with radius 10. On row 15,
        // column 6 gives 9.5² + 0.5² = 90.5 and is inside; column 5 gives 110.5 and is outside.
        // That yields the 20 columns 6 to 25.
        const double dx = x + 0.5 - 16, dy = y + 0.5 - 15;
        const bool in_disc = dx * dx + dy * dy <= 100;
        EXPECT_EQ(!p.black(x, y), in_disc) << "pixel " << x << "," << y;
        if (!p.black(x, y)) {
          min_x = std::min(min_x, x), max_x = std::max(max_x, x);
          min_y = std::min(min_y, y), max_y = std::max(max_y, y);
        }
      }
    EXPECT_EQ(min_x, 6);
    EXPECT_EQ(max_x, 25);
    EXPECT_EQ(min_y, 5);
    EXPECT_EQ(max_y, 24);
    // Every row and column crossing the disc is one solid run: no see-through holes.
    for (int y = 5; y <= 24; ++y) {
      // first is set once, at the leftmost lit pixel, while last moves on with each lit one;
      // together they bound the run that must hold no black.
      int first = -1, last = -1;
      for (int x = 0; x < 32; ++x)
        if (!p.black(x, y)) last = x, first = first < 0 ? x : first;
      EXPECT_EQ(count_black(p, first, y, last, y), 0) << "row " << y;
    }
  }
}

TEST(BuiltinPictures, BallsHaveTheirColours) {
  struct Tint {
    int number;
    bool red, green, blue;  // which channels dominate the disc's average
  };
  const Tint tints[] = {{PICTURE_PIERCING_BALL, true, true, true},  // grey
                        {PICTURE_TITLE_BALL, true, true, false},    // gold
                        {PICTURE_SPARE_BALL, true, false, true},    // magenta
                        {PICTURE_BALL, false, true, true}};         // cyan
  for (const Tint& tint : tints) {
    const Pixels p = picture_pixels(tint.number);
    double sum[3] = {};
    // Sums the whole picture, background included: black adds nothing, so the totals compare just
    // as the disc's averages would.
    for (uint32_t v : p.rgb) sum[0] += (v >> 16) & 255, sum[1] += (v >> 8) & 255, sum[2] += v & 255;
    const double most = std::max({sum[0], sum[1], sum[2]});
    // A channel dominates when it exceeds 60% of the strongest one. With sums in the ratio 200,
    // 180, 60 the limit is 120, so red and green pass and blue does not: gold.
    EXPECT_EQ(sum[0] > most * 0.6, tint.red) << tint.number;
    EXPECT_EQ(sum[1] > most * 0.6, tint.green) << tint.number;
    EXPECT_EQ(sum[2] > most * 0.6, tint.blue) << tint.number;
  }
}

TEST(BuiltinPictures, PlainPaddlesAreBarsInTheTopEightRows) {
  for (int number : {PICTURE_SMALL_PADDLE, PICTURE_BIG_PADDLE}) {
    SCOPED_TRACE("paddle picture " + std::to_string(number));
    const Pixels p = picture_pixels(number);
    ASSERT_EQ(p.height, 16);
    // The lower eight rows are entirely black: 48 x 8 = 384 pixels for a paddle 48 wide.
    EXPECT_EQ(count_black(p, 0, 8, p.width - 1, 15), p.width * 8);
    // Asks only for one lit pixel in each row, so a bar with cut or rounded ends still passes.
    for (int y = 0; y < 8; ++y) EXPECT_LT(count_black(p, 0, y, p.width - 1, y), p.width) << "row " << y;
    // The bar's middle rows run the whole width.
    EXPECT_EQ(count_black(p, 0, 3, p.width - 1, 4), 0);
  }
}

TEST(BuiltinPictures, ArmedPaddlesFillAllSixteenRows) {
  for (int number : {PICTURE_SMALL_ARMED_PADDLE, PICTURE_BIG_ARMED_PADDLE}) {
    const Pixels p = picture_pixels(number);
    ASSERT_EQ(p.height, 16);
    EXPECT_EQ(count_black(p, 0, 0, p.width - 1, 15), 0) << "paddle picture " << number;
  }
}

TEST(BuiltinPictures, SmallShapesStandOnABlackBackground) {
  // Capsules, the rocket and the atom pictures: black corners, a shape in the middle.
  std::vector<int> numbers = {PICTURE_MISSILE};
  for (int kind = 1; kind <= 6; ++kind) numbers.push_back(PICTURE_OF_CAPSULE[kind]);
  // Relies on the atom frames having consecutive picture numbers.
  for (int frame = 0; frame < ATOM_FRAME_COUNT; ++frame) numbers.push_back(PICTURE_FIRST_ATOM_FRAME + frame);
  for (int number : numbers) {
    SCOPED_TRACE("picture " + std::to_string(number));
    const Pixels p = picture_pixels(number);
    const int w = p.width, h = p.height;
    EXPECT_TRUE(p.black(0, 0) && p.black(w - 1, 0) && p.black(0, h - 1) && p.black(w - 1, h - 1));
    const int shape = w * h - count_black(p, 0, 0, w - 1, h - 1);
    // Bounds the lit area between an eighth and three quarters: for a 32x32 picture, more than 128
    // and fewer than 768 pixels.
    EXPECT_GT(shape, w * h / 8);
    EXPECT_LT(shape, w * h * 3 / 4);
  }
}

TEST(BuiltinPictures, AtomFramesAllDifferAndTheHitPicturesThinOut) {
  const int last_frame = PICTURE_FIRST_ATOM_FRAME + ATOM_FRAME_COUNT - 1;
  // Compares each frame with its successor, so the loop ends one before the last frame.
  for (int n = PICTURE_FIRST_ATOM_FRAME; n < last_frame; ++n)
    EXPECT_NE(picture_pixels(n).rgb, picture_pixels(n + 1).rgb) << n;
  const Pixels sphere = picture_pixels(PICTURE_FIRST_ATOM_HIT);
  // The glossy sphere fills the middle; each later picture has fewer lit pixels.
  EXPECT_FALSE(sphere.black(32, 32));
  // The sphere's lit pixels, out of 4096, are the starting mark; previous then follows each stage,
  // so every picture must have strictly fewer than the one before it.
  int previous = 64 * 64 - count_black(sphere, 0, 0, 63, 63);
  for (int n = PICTURE_FIRST_ATOM_HIT + 1; n < PICTURE_FIRST_ATOM_HIT + ATOM_HIT_STAGE_COUNT; ++n) {
    const Pixels p = picture_pixels(n);
    const int lit = 64 * 64 - count_black(p, 0, 0, 63, 63);
    EXPECT_LT(lit, previous) << n;
    // Keeps even the sparsest stage from fading to almost nothing.
    EXPECT_GT(lit, 20) << n;
    previous = lit;
  }
}

// Equality covers length and every byte, so a change to the drawing code, the BMP writer or a
// catalogue entry fails here until the embedded pictures are regenerated.
TEST(BuiltinPictures, AreExactlyWhatTheGeneratorDraws) {
  for (int i = 0; i < BUILTIN_PICTURE_COUNT; ++i) {
    const Bytes expected = bmp_image(draw_picture(PICTURE_SPECS[i]));
    const Bytes held(BUILTIN_PICTURES[i].data, BUILTIN_PICTURES[i].data + BUILTIN_PICTURES[i].size);
    EXPECT_EQ(held, expected) << "picture " << BUILTIN_PICTURES[i].number;
  }
}

// ---- sounds ----------------------------------------------------------------------------------

struct Wave {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<int> samples;  // centred: 8-bit values less 128, 16-bit values as they are
};

// Walks the RIFF chunks in file order, taking the format from "fmt " and the samples from "data"
// and stepping over others. The format has to come first, because the sample width used to cut up
// the data is read from it.
Wave read_wave(const EmbeddedFile& file) {
  Wave w;
  const unsigned char* d = file.data;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d), 4), "RIFF");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 8), 4), "WAVE");
  // The RIFF size leaves out its own first eight bytes, the tag and the size field.
  EXPECT_EQ(u32(d + 4) + 8, file.size);
  // The first chunk follows the 12 bytes of "RIFF", size and "WAVE".
  std::size_t at = 12;
  while (at + 8 <= file.size) {
    const std::string id(reinterpret_cast<const char*>(d + at), 4);
    const uint32_t length = u32(d + at + 4);
    const unsigned char* body = d + at + 8;
    EXPECT_LE(at + 8 + length, file.size) << id;
    if (id == "fmt ") {
      w.format = u16(body), w.channels = u16(body + 2), w.rate = int(u32(body + 4)), w.bits = u16(body + 14);
      // For example, 22050 samples a second, mono, 16 bits, make 44100 bytes a second and a block
      // of 2.
      EXPECT_EQ(u32(body + 8), uint32_t(w.rate * w.channels * w.bits / 8));  // bytes per second
      EXPECT_EQ(u16(body + 12), w.channels * w.bits / 8);                    // block size
    }
    if (id == "data") {
      // Steps by whole samples and leaves out an incomplete one at the end. 16-bit values go
      // through int16_t to regain their sign: 0xFFFF becomes -1.
      for (uint32_t i = 0; i + w.bits / 8 <= length; i += w.bits / 8)
        w.samples.push_back(w.bits == 8 ? int(body[i]) - 128 : int(int16_t(u16(body + i))));
    }
    // Chunks start at even offsets: an odd length is followed by a pad byte that the length does
    // not count, so a length of 7 advances 8 + 7 + 1 = 16.
    at += 8 + length + (length & 1);
  }
  return w;
}

TEST(BuiltinSounds, AreNumberedOneToSeventeenOnceEach) {
  ASSERT_EQ(SOUND_SPEC_COUNT, 17);
  for (int i = 0; i < SOUND_SPEC_COUNT; ++i) EXPECT_EQ(SOUND_SPECS[i].number, i + 1);
  ASSERT_EQ(BUILTIN_SOUND_COUNT, SOUND_SPEC_COUNT);
  for (int i = 0; i < BUILTIN_SOUND_COUNT; ++i) EXPECT_EQ(BUILTIN_SOUNDS[i].number, SOUND_SPECS[i].number);
}

TEST(BuiltinSounds, AreMonoPcmWavesOfTheCataloguesFormatAndLength) {
  for (int i = 0; i < BUILTIN_SOUND_COUNT; ++i) {
    const SoundSpec& expected = SOUND_SPECS[i];
    SCOPED_TRACE("sound " + std::to_string(expected.number));
    const Wave w = read_wave(BUILTIN_SOUNDS[i]);
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, expected.rate);
    EXPECT_EQ(w.bits, expected.bits);
    // The length is given in hundredths of a second and may not fall on a whole sample: 25 at
    // 22050 Hz is 5512.5, so one sample of tolerance is allowed.
    EXPECT_LE(std::fabs(double(w.samples.size()) - expected.hundredths / 100.0 * expected.rate), 1.0);
  }
}

TEST(BuiltinSounds, StartAndEndInSilenceWithoutOffsetOrClipping) {
  for (int i = 0; i < BUILTIN_SOUND_COUNT; ++i) {
    SCOPED_TRACE("sound " + std::to_string(SOUND_SPECS[i].number));
    const Wave w = read_wave(BUILTIN_SOUNDS[i]);
    ASSERT_GT(w.samples.size(), 100u);
    const int full = w.bits == 8 ? 127 : 32767;
    const int quiet = w.bits == 8 ? 1 : 64;  // about -54 dB
    for (std::size_t k = w.samples.size() - 8; k < w.samples.size(); ++k) EXPECT_LE(std::abs(w.samples[k]), quiet);
    EXPECT_LE(std::abs(w.samples.front()), quiet);
    int peak = 0;
    double sum = 0;
    for (int v : w.samples) peak = std::max(peak, std::abs(v)), sum += v;
    EXPECT_LT(peak, full * 95 / 100);  // headroom: never at full scale
    EXPECT_GT(peak, full / 8);         // and well above the 8-bit sounds' grain
    EXPECT_LT(std::fabs(sum / double(w.samples.size())), full * 0.005);
  }
}

// The sounds as the mixer gets them: 16-bit values at the mixing rate, by linear interpolation
// (which never overshoots the samples; the margins below leave room for a resampler's ripple).
std::vector<double> at_mixing_rate(const EmbeddedFile& file) {
  const Wave w = read_wave(file);
  const double scale = w.bits == 8 ? 256.0 : 1.0;
  std::vector<double> out;
  const double step = double(w.rate) / 44100;
  for (double at = 0; at + 1 < double(w.samples.size()); at += step) {
    const std::size_t i = std::size_t(at);
    out.push_back(scale * (w.samples[i] + (w.samples[i + 1] - w.samples[i]) * (at - double(i))));
  }
  return out;
}

// Sounds 7 and 8 are registered and never played.
bool played(int number) { return number != 7 && number != 8; }

TEST(BuiltinSounds, AnySoundsTheGameStartsTogetherMixBelowFullScale) {
  // One frame can start nearly every sound: a paddle-end bounce (4 and 1) that ends the big and
  // the free paddle (5, 16) and leaves the autopilot one bounce (11), a capsule caught (6, 10, 13
  // or 4), both chimes coming round (13, 15), the piercing ball at a brick by the wall (2, 3, 12)
  // or an indestructible one (9), a missile spent on a brick or an atom (14, 3, 17). The mixer
  // starts them on the same sample and adds them, so whichever of them start together, the worst
  // case at every instant is all those swinging the same way at once.
  std::vector<std::vector<double>> sounds;
  for (int i = 0; i < BUILTIN_SOUND_COUNT; ++i)
    if (played(BUILTIN_SOUNDS[i].number)) sounds.push_back(at_mixing_rate(BUILTIN_SOUNDS[i]));
  ASSERT_EQ(sounds.size(), 15u);
  std::size_t longest = 0;
  for (const auto& sound : sounds) longest = std::max(longest, sound.size());
  double worst = 0;
  std::size_t worst_at = 0;
  for (std::size_t t = 0; t < longest; ++t) {
    double up = 0, down = 0;
    for (const auto& sound : sounds)
      if (t < sound.size()) (sound[t] > 0 ? up : down) += std::fabs(sound[t]);
    if (std::max(up, down) > worst) worst = std::max(up, down), worst_at = t;
  }
  const double full = 32767;
  EXPECT_LT(worst, full * 0.891) << "the worst mix peaks at " << 20 * std::log10(worst / full) << " dBFS, "
                                 << worst_at * 1000 / 44100 << " ms in";
  // Each sound keeps its loudness beside the others: all peak at the same level.
  int lowest = 1 << 20, highest = 0;
  for (int i = 0; i < BUILTIN_SOUND_COUNT; ++i) {
    const Wave w = read_wave(BUILTIN_SOUNDS[i]);
    int peak = 0;
    for (int v : w.samples) peak = std::max(peak, std::abs(v) * (w.bits == 8 ? 256 : 1));
    lowest = std::min(lowest, peak), highest = std::max(highest, peak);
  }
  EXPECT_LT(double(highest) / lowest, 1.06) << "peaks from " << lowest << " to " << highest;
}

// A second-order high-pass (the audio-cookbook filter, as sox's `highpass`).
std::vector<double> high_pass(const std::vector<double>& in, double frequency, double rate) {
  const double w = 2 * 3.141592653589793 * frequency / rate, alpha = std::sin(w) / (2 * std::sqrt(0.5));
  const double a0 = 1 + alpha, b0 = (1 + std::cos(w)) / 2 / a0, b1 = -(1 + std::cos(w)) / a0;
  const double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
  std::vector<double> out;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (double x : in) {
    const double y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    out.push_back(y);
  }
  return out;
}

double rms(const std::vector<double>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to && i < s.size(); ++i) sum += s[i] * s[i];
  return std::sqrt(sum / double(std::max<std::size_t>(1, std::min(to, s.size()) - from))) + 1e-9;
}

std::vector<double> samples_of(const Wave& w) { return std::vector<double>(w.samples.begin(), w.samples.end()); }

TEST(BuiltinSounds, EveryPlayedSoundIsHeardOnSmallSpeakers) {
  // A laptop's or a phone's speaker gives little below 400 Hz: two high-passes there.
  for (int i = 0; i < BUILTIN_SOUND_COUNT; ++i) {
    if (!played(SOUND_SPECS[i].number)) continue;
    const Wave w = read_wave(BUILTIN_SOUNDS[i]);
    const std::vector<double> full = samples_of(w);
    const std::vector<double> small = high_pass(high_pass(full, 400, w.rate), 400, w.rate);
    const double lost = 20 * std::log10(rms(full, 0, full.size()) / rms(small, 0, small.size()));
    EXPECT_LT(lost, 6.0) << "sound " << SOUND_SPECS[i].number << " loses " << lost << " dB on a small speaker";
  }
}

// The pitch of a stretch of sound: the lag between 1/1000 and 1/40 s at which it best matches itself.
double pitch(const std::vector<double>& s, int rate, double from, double to) {
  const std::size_t a = std::size_t(from * rate), b = std::size_t(to * rate);
  double best = -1, best_lag = 1;
  for (int lag = rate / 1000; lag <= rate / 40; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = a; i + lag < b; ++i) xy += s[i] * s[i + lag], xx += s[i] * s[i], yy += s[i + lag] * s[i + lag];
    const double match = xy / std::sqrt(xx * yy + 1e-9);
    if (match > best) best = match, best_lag = lag;
  }
  return rate / best_lag;
}

TEST(BuiltinSounds, TheLostBallFalls) {
  const Wave w = read_wave(BUILTIN_SOUNDS[1]);
  ASSERT_EQ(SOUND_SPECS[1].number, 2);
  const std::vector<double> s = samples_of(w);
  const double early = pitch(s, w.rate, 0.02, 0.08), late = pitch(s, w.rate, 0.17, 0.23);
  EXPECT_GT(early, late * 1.8) << "from " << early << " Hz to " << late << " Hz";
}

TEST(BuiltinSounds, NotesComeInWithoutAClick) {
  // Where each note of the tunes that change notes starts, in seconds (their notes are bright
  // enough to be judged above 5 kHz). A note that starts at full strength
  // splashes high frequencies that its first milliseconds then lack; one that comes in over a
  // few milliseconds has less above 5 kHz in its first 3 ms than just after.
  struct Notes {
    int number;
    std::vector<double> starts;
  };
  const Notes tunes[] = {
      {4, {0, 0.055}}, {6, {0, 0.075, 0.15}}, {10, {0, 0.08, 0.16, 0.24, 0.32, 0.40}}, {15, {0, 0.1, 0.2}}};
  for (const Notes& tune : tunes) {
    const SoundSpec& spec = SOUND_SPECS[tune.number - 1];
    ASSERT_EQ(spec.number, tune.number);
    const std::vector<float> made = synthesize_sound(spec);
    const std::vector<double> high =
        high_pass(high_pass(std::vector<double>(made.begin(), made.end()), 5000, spec.rate), 5000, spec.rate);
    for (double start : tune.starts) {
      const auto at = [&](double seconds) { return std::size_t((start + seconds) * spec.rate); };
      const double onset = rms(high, at(0), at(0.003)), after = rms(high, at(0.006), at(0.012));
      EXPECT_LT(20 * std::log10(onset / after), -4.0)
          << "sound " << spec.number << ", the note at " << start
          << " s starts with a click: " << 20 * std::log10(onset / after) << " dB";
    }
  }
}

TEST(BuiltinSounds, AreExactlyWhatTheGeneratorSynthesises) {
  for (int i = 0; i < BUILTIN_SOUND_COUNT; ++i) {
    const SoundSpec& spec = SOUND_SPECS[i];
    // Synthesises the sound afresh from its catalogue entry and wraps it with the same rate and
    // bit depth, so the comparison covers the WAV header as well as the samples.
    const Bytes expected = wav_image(synthesize_sound(spec), spec.rate, spec.bits);
    const Bytes held(BUILTIN_SOUNDS[i].data, BUILTIN_SOUNDS[i].data + BUILTIN_SOUNDS[i].size);
    EXPECT_EQ(held, expected) << "sound " << spec.number;
  }
}

}  // namespace
