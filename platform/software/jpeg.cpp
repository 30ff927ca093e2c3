// Reading JPEG backdrops through libjpeg. libjpeg's default error handling ends the process;
// ours jumps back here instead, so a broken file only means "no picture".
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/software/software.h"

namespace {

constexpr unsigned MAX_SIDE = 8192;

struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf resume;
};

void jump_back_on_error(j_common_ptr info) {
  auto* failure = reinterpret_cast<JpegFailure*>(info->err);
  std::longjmp(failure->resume, 1);
}

void ignore_message(j_common_ptr) {}

}  // namespace

bool decode_jpeg(const unsigned char* data, std::size_t size, Surface& out) {
  if (data == nullptr || size < 4) return false;
  jpeg_decompress_struct info;
  JpegFailure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = jump_back_on_error;
  failure.manager.output_message = ignore_message;
  // Everything the jump can skip lives in `out` or in libjpeg's own pools.
  if (setjmp(failure.resume)) {
    jpeg_destroy_decompress(&info);
    out = Surface();
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > MAX_SIDE || info.image_height > MAX_SIDE) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  out.width = int(info.output_width);
  out.height = int(info.output_height);
  out.pixels.assign(std::size_t(out.width) * out.height, 0);
  std::vector<unsigned char> row(std::size_t(out.width) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    const unsigned y = info.output_scanline;
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    uint32_t* dst = &out.pixels[std::size_t(y) * out.width];
    for (int x = 0; x < out.width; ++x) dst[x] = rgb(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool decode_picture_file(const std::string& path, Surface& out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::vector<unsigned char> bytes;
  unsigned char buffer[65536];
  std::size_t got;
  constexpr std::size_t MAX_FILE = 64u << 20;  // a backdrop larger than this is not a backdrop
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (bytes.size() > MAX_FILE) {
      std::fclose(file);
      return false;
    }
  }
  std::fclose(file);
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return decode_bmp(bytes.data(), bytes.size(), out);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) return decode_jpeg(bytes.data(), bytes.size(), out);
  return false;
}
