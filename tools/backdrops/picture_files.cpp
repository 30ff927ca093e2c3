// BMP and JPEG file images of generated pictures.
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE declared first.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "tools/assetgen/formats.h"
#include "tools/backdrops/picture_files.h"

// The asset generator's BMP writer is the project's one; a canvas goes through its RGB image.
std::string bmp_bytes(const Canvas& canvas) {
  const Bytes bytes = bmp_image(image_of_pixels(canvas.width, canvas.height, canvas.pixels));
  return std::string(bytes.begin(), bytes.end());
}

std::string jpeg_bytes(const Canvas& canvas, int quality, bool progressive, bool full_colour_resolution) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(canvas.width);
  info.image_height = JDIMENSION(canvas.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (full_colour_resolution)  // 4:4:4: the colour samples as fine as the brightness
    for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(std::size_t(canvas.width) * 3);
  while (info.next_scanline < info.image_height) {
    const uint32_t* src = &canvas.pixels[std::size_t(info.next_scanline) * canvas.width];
    for (int x = 0; x < canvas.width; ++x) {
      row[x * 3] = (unsigned char)(src[x] >> 16);
      row[x * 3 + 1] = (unsigned char)(src[x] >> 8);
      row[x * 3 + 2] = (unsigned char)src[x];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}
