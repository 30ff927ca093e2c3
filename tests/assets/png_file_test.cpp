// The PNG pictures the tools write (the contact sheet, the level previews): read back by libpng,
// every pixel is the one drawn, and the file is compressed well below the raw pixels.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

#include "tools/assetgen/formats.h"
#include "tools/assetgen/sheet.h"

namespace {

// Decodes an 8-bit RGB PNG; empty when libpng refuses it.
std::vector<uint8_t> decode_rgb(const Bytes& file, int& width, int& height) {
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&reader, file.data(), file.size())) return {};
  reader.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(reader));
  if (!png_image_finish_read(&reader, nullptr, pixels.data(), 0, nullptr)) return {};
  width = int(reader.width);
  height = int(reader.height);
  return pixels;
}

TEST(PngFile, EveryPixelOfASmallPictureComesBack) {
  Image image(7, 5);  // odd sizes: no row is a multiple of four bytes
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint8_t* p = image.at(x, y);
      p[0] = uint8_t(x * 37);
      p[1] = uint8_t(y * 51);
      p[2] = uint8_t(255 - x * y);
    }
  int width = 0, height = 0;
  const std::vector<uint8_t> back = decode_rgb(png_file_image(image), width, height);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 5);
  EXPECT_EQ(back, image.rgb);
}

TEST(PngFile, TheContactSheetComesBackWholeAtAFractionOfItsRawSize) {
  const Image sheet = contact_sheet();
  const Bytes file = png_file_image(sheet);
  int width = 0, height = 0;
  const std::vector<uint8_t> back = decode_rgb(file, width, height);
  EXPECT_EQ(width, sheet.width);
  EXPECT_EQ(height, sheet.height);
  EXPECT_TRUE(back == sheet.rgb);
  EXPECT_LT(file.size(), sheet.rgb.size() / 10);
}

}  // namespace
