// The level renderer's pictures go out through the asset generator's PNG writer, so the project
// keeps one PNG encoder.
#include "tools/assetgen/formats.h"
#include "tools/levels/level_tool.h"

std::string encode_png(const RgbImage& image) {
  Image rgb(image.width, image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = image.pixels[std::size_t(y) * image.width + x];
      uint8_t* out = rgb.at(x, y);
      out[0] = uint8_t(p >> 16);
      out[1] = uint8_t(p >> 8);
      out[2] = uint8_t(p);
    }
  const Bytes bytes = png_file_image(rgb);
  return std::string(bytes.begin(), bytes.end());
}
