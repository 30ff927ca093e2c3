// Reading JPEG backdrops through libjpeg. libjpeg's default error handling ends the process;
// ours jumps back here instead, so a broken file only means "no picture". A file libjpeg had to
// patch up (truncated, corrupt entropy data) is refused too rather than shown half grey.
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "platform/software/software.h"

namespace {

// No screen is larger than this, and it bounds what a hostile header can make us allocate.
constexpr unsigned MAX_SIDE = 4096;
constexpr long MAX_DECODER_MEMORY = 96L << 20;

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
  info.mem->max_memory_to_use = MAX_DECODER_MEMORY;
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
  // The row lives in libjpeg's pool: nothing with a destructor may sit between setjmp and longjmp.
  JSAMPARRAY row =
      (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.output_width * 3, 1);
  while (info.output_scanline < info.output_height) {
    const unsigned y = info.output_scanline;
    if (jpeg_read_scanlines(&info, row, 1) != 1) break;
    uint32_t* dst = &out.pixels[std::size_t(y) * out.width];
    const unsigned char* src = row[0];
    for (int x = 0; x < out.width; ++x) dst[x] = rgb(src[x * 3], src[x * 3 + 1], src[x * 3 + 2]);
  }
  const bool complete = info.output_scanline == info.output_height;
  jpeg_finish_decompress(&info);
  const bool patched = failure.manager.num_warnings > 0;
  jpeg_destroy_decompress(&info);
  if (!complete || patched) {
    out = Surface();
    return false;
  }
  return true;
}

bool decode_picture_file(const std::string& path, Surface& out) {
  std::FILE* file = open_regular_file(path.c_str(), false);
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
