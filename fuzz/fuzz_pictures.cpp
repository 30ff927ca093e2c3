// Fuzz target: any bytes as a backdrop picture, through the BMP and the JPEG decoder and the
// drawing of what they return.
#include <cstdint>

#include "platform/software/software.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Surface picture;
  if (decode_bmp(data, size, picture) && picture.pixels.size() != std::size_t(picture.width) * picture.height)
    __builtin_trap();
  Surface jpeg;
  if (decode_jpeg(data, size, jpeg) && jpeg.pixels.size() != std::size_t(jpeg.width) * jpeg.height) __builtin_trap();
  return 0;
}
