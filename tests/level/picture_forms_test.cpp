// Backdrop pictures of every BMP form (16 bits with and without bit fields, RLE8, RLE4) and at
// the size limit: the largest 32-bit BMP and the largest progressive full-colour JPEG load, one
// pixel more is refused, and a small file declaring a large picture is no picture.
#include <algorithm>
#include <cstdlib>

#include "level/level.h"
#include "tests/level/fixtures.h"
#include "tests/support/harness.h"

namespace {

constexpr int FORM_WIDTH = 8, FORM_HEIGHT = 4;

// The test picture as palette indices, top row first: runs for the RLE forms' encoded mode in
// each row's right half, mixed colours for their absolute mode in its left half.
const int FORM_INDICES[FORM_HEIGHT][FORM_WIDTH] = {
    {1, 2, 3, 4, 5, 5, 0, 0},
    {0, 1, 2, 3, 4, 4, 4, 4},
    {5, 4, 3, 2, 1, 1, 2, 2},
    {2, 2, 0, 6, 3, 3, 3, 5},
};
// Black must stay exactly black (the transparent colour) and the dark one must not become black.
const uint32_t FORM_PALETTE[7] = {0x000000, 0xffffff, 0x123456, 0xff0000, 0x00ff00, 0x0000ff, 0x080008};

std::string u32(uint32_t v) { return le(v, 4); }
std::string u16(uint32_t v) { return le(v, 2); }

// A BMP file image: file header, 40-byte info header, then `after_header` (bit masks or a
// palette) and the pixel data.
std::string bmp_file(int bits, int compression, const std::string& after_header, const std::string& pixels) {
  const uint32_t offset = 14 + 40 + uint32_t(after_header.size());
  std::string out = "BM" + u32(offset + uint32_t(pixels.size())) + u32(0) + u32(offset);
  const uint32_t colours = bits <= 8 ? 7 : 0;
  out += u32(40) + u32(FORM_WIDTH) + u32(FORM_HEIGHT) + u16(1) + u16(uint32_t(bits)) + u32(uint32_t(compression)) +
         u32(uint32_t(pixels.size())) + u32(2835) + u32(2835) + u32(colours) + u32(0);
  return out + after_header + pixels;
}

std::string palette() {
  std::string out;
  for (uint32_t c : FORM_PALETTE) out += std::string{char(c & 255), char(c >> 8 & 255), char(c >> 16 & 255), 0};
  return out;
}

// 16 bits a pixel, bottom row first: five bits for red and blue, five or six for green.
std::string pixels_16(bool green_6) {
  std::string out;
  for (int y = FORM_HEIGHT - 1; y >= 0; --y)
    for (int x = 0; x < FORM_WIDTH; ++x) {
      const uint32_t c = FORM_PALETTE[FORM_INDICES[y][x]];
      const uint32_t r = c >> 19 & 31, b = c >> 3 & 31;
      out += u16(green_6 ? r << 11 | (c >> 10 & 63) << 5 | b : r << 10 | (c >> 11 & 31) << 5 | b);
    }
  return out;
}

// RLE8 or RLE4, bottom row first: the left half of a row in absolute mode, the right half as
// runs, then end of line; end of picture after the top row.
std::string pixels_rle(bool four_bits) {
  std::string out;
  for (int y = FORM_HEIGHT - 1; y >= 0; --y) {
    const int* row = FORM_INDICES[y];
    const int half = FORM_WIDTH / 2;
    out += std::string{0, char(half)};
    std::string literal;
    for (int x = 0; x < half; ++x) {
      if (!four_bits)
        literal.push_back(char(row[x]));
      else if (x % 2 == 0)
        literal.push_back(char(row[x] << 4 | (x + 1 < half ? row[x + 1] : 0)));
    }
    if (literal.size() % 2) literal.push_back(0);  // absolute runs end on a 16-bit boundary
    out += literal;
    for (int x = half; x < FORM_WIDTH;) {
      int run = 1;
      while (x + run < FORM_WIDTH && row[x + run] == row[x]) ++run;
      out += std::string{char(run), char(four_bits ? row[x] << 4 | row[x] : row[x])};
      x += run;
    }
    out += std::string{0, 0};
  }
  return out + std::string{0, 1};
}

struct BmpForm {
  const char* name;
  std::string bytes;
  int tolerance;  // per colour channel: 16-bit colours come back from 5 or 6 bits
};

BmpForm bmp_form(const std::string& name) {
  if (name == "Rgb555") return {"Rgb555", bmp_file(16, 0, "", pixels_16(false)), 8};
  if (name == "Bitfields565")
    return {"Bitfields565", bmp_file(16, 3, u32(0xf800) + u32(0x07e0) + u32(0x001f), pixels_16(true)), 8};
  if (name == "Bitfields555")
    return {"Bitfields555", bmp_file(16, 3, u32(0x7c00) + u32(0x03e0) + u32(0x001f), pixels_16(false)), 8};
  if (name == "Rle8") return {"Rle8", bmp_file(8, 1, palette(), pixels_rle(false)), 0};
  return {"Rle4", bmp_file(4, 2, palette(), pixels_rle(true)), 0};
}

class BmpFormTest : public GameTest, public testing::WithParamInterface<const char*> {};

TEST_P(BmpFormTest, LoadsAsTheBackdropWithItsColoursAndItsBlack) {
  const BmpForm form = bmp_form(GetParam());
  write_file("fond.bmp", form.bytes);
  ASSERT_EQ(picture_load_file(BACKDROP_IMAGE, "fond.bmp"), BACKDROP_IMAGE);
  const Surface* picture = picture_surface(BACKDROP_IMAGE);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->width, FORM_WIDTH);
  ASSERT_EQ(picture->height, FORM_HEIGHT);
  for (int y = 0; y < FORM_HEIGHT; ++y)
    for (int x = 0; x < FORM_WIDTH; ++x) {
      const uint32_t want = FORM_PALETTE[FORM_INDICES[y][x]], got = picture->pixels[y * FORM_WIDTH + x];
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y << " wants " << std::hex << want << " got " << got);
      EXPECT_EQ(got >> 24, 0u);
      EXPECT_EQ(got == 0, want == 0) << "black and only black is see-through";
      for (int shift = 0; shift <= 16; shift += 8)
        EXPECT_NEAR(int(got >> shift & 255), int(want >> shift & 255), form.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(EachForm, BmpFormTest,
                         testing::Values("Rgb555", "Bitfields565", "Bitfields555", "Rle8", "Rle4"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---- the size limit

constexpr int LARGEST_SIDE = 4096;

// A 32-bit bottom-up BMP whose every pixel tells where it is.
std::string bmp_32(int width, int height) {
  const uint32_t pixel_bytes = uint32_t(width) * uint32_t(height) * 4;
  std::string out = "BM" + u32(54 + pixel_bytes) + u32(0) + u32(54);
  out += u32(40) + u32(uint32_t(width)) + u32(uint32_t(height)) + u16(1) + u16(32) + u32(0) + u32(pixel_bytes) +
         u32(2835) + u32(2835) + u32(0) + u32(0);
  out.reserve(out.size() + pixel_bytes);
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) out += std::string{char(x & 255), char(y & 255), char(x >> 8 | (y >> 8) << 4), 0};
  return out;
}

Canvas gradient(int width, int height) {
  Canvas canvas = solid(width, height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) canvas.pixels[std::size_t(y) * width + x] = rgb(x / 16, y / 16, 128);
  return canvas;
}

class PictureLimitTest : public GameTest {
 protected:
  const Surface* load(const std::string& name, const std::string& bytes) {
    write_file(name, bytes);
    picture_load_file(BACKDROP_IMAGE, name.c_str());
    return picture_surface(BACKDROP_IMAGE);
  }
};

TEST_F(PictureLimitTest, TheLargest32BitBmpLoads) {
  const std::string bytes = bmp_32(LARGEST_SIDE, LARGEST_SIDE);
  ASSERT_GT(bytes.size(), std::size_t(64) << 20);
  const Surface* picture = load("large.bmp", bytes);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->width, LARGEST_SIDE);
  ASSERT_EQ(picture->height, LARGEST_SIDE);
  for (const int x : {0, 1, 300, 4095})
    for (const int y : {0, 2, 2000, 4095})
      EXPECT_EQ(picture->pixels[std::size_t(y) * LARGEST_SIDE + x], rgb(x >> 8 | (y >> 8) << 4, y & 255, x & 255))
          << x << "," << y;
}

TEST_F(PictureLimitTest, TheLargestProgressiveFullColourJpegLoads) {
  const std::string bytes = jpeg_bytes(gradient(LARGEST_SIDE, LARGEST_SIDE), 90, true, true);
  // The fixture is what it says: progressive (SOF2), every component sampled 1 x 1.
  const std::size_t frame = bytes.find("\xff\xc2");
  ASSERT_NE(frame, std::string::npos);
  ASSERT_EQ(bytes[frame + 9], 3);
  for (int c = 0; c < 3; ++c) ASSERT_EQ(bytes[frame + 11 + 3 * c], 0x11) << "component " << c;

  const Surface* picture = load("large.jpg", bytes);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->width, LARGEST_SIDE);
  ASSERT_EQ(picture->height, LARGEST_SIDE);
  for (const int x : {8, 1000, 4088})
    for (const int y : {8, 3000, 4088}) {
      const uint32_t got = picture->pixels[std::size_t(y) * LARGEST_SIDE + x];
      EXPECT_NEAR(int(got >> 16), x / 16, 6) << x << "," << y;
      EXPECT_NEAR(int(got >> 8 & 255), y / 16, 6) << x << "," << y;
      EXPECT_NEAR(int(got & 255), 128, 6) << x << "," << y;
    }
}

TEST_F(PictureLimitTest, OnePixelPastTheLimitIsRefused) {
  EXPECT_EQ(load("wide.bmp", bmp_32(LARGEST_SIDE + 1, 1)), nullptr);
  EXPECT_EQ(load("tall.bmp", bmp_32(1, LARGEST_SIDE + 1)), nullptr);
  EXPECT_EQ(load("wide.jpg", jpeg_bytes(gradient(LARGEST_SIDE + 1, 8), 90)), nullptr);
  EXPECT_EQ(load("tall.jpg", jpeg_bytes(gradient(8, LARGEST_SIDE + 1), 90, true, true)), nullptr);
}

// Small files whose headers declare a large picture: nothing of that size is shown.
TEST_F(PictureLimitTest, ASmallFileDeclaringALargePictureIsNoPicture) {
  std::string uncompressed = bmp_32(16, 16);
  uncompressed.replace(18, 8, u32(LARGEST_SIDE) + u32(LARGEST_SIDE));
  std::string rle = bmp_form("Rle8").bytes;
  rle.replace(18, 8, u32(60000) + u32(60000));
  // A progressive full-colour JPEG's frame header patched to the largest size: its scans are far too short.
  std::string jpeg = jpeg_bytes(gradient(16, 16), 90, true, true);
  const std::size_t frame = jpeg.find("\xff\xc2");
  ASSERT_NE(frame, std::string::npos);
  jpeg.replace(frame + 5, 4, std::string{char(LARGEST_SIDE >> 8), 0, char(LARGEST_SIDE >> 8), 0});
  std::string huge_jpeg = jpeg;
  huge_jpeg.replace(frame + 5, 4, "\xff\xff\xff\xff");
  EXPECT_EQ(load("bomb.bmp", uncompressed), nullptr);
  EXPECT_EQ(load("bomb_rle.bmp", rle), nullptr);
  EXPECT_EQ(load("bomb.jpg", jpeg), nullptr);
  EXPECT_EQ(load("bomb_huge.jpg", huge_jpeg), nullptr);
}

}  // namespace
