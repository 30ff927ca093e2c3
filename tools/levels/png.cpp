// The level renderer's pictures go out through the asset generator's PNG writer, so the project
// keeps one PNG encoder.
#include "tools/assetgen/formats.h"
#include "tools/levels/level_tool.h"

std::string encode_png(const RgbImage& image) {
  const Bytes bytes = png_file_image(image_of_pixels(image.width, image.height, image.pixels));
  return std::string(bytes.begin(), bytes.end());
}
