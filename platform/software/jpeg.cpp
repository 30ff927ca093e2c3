// Reading JPEG backdrops through libjpeg, from memory or straight from the file. libjpeg's
// default error handling ends the process; ours jumps back here instead, so a broken file only
// means "no picture". A file libjpeg had to patch up (truncated, corrupt entropy data) is refused
// too rather than shown half grey, at the first flaw, and so is a file whose scans would cost far
// more decoding than any encoder's. Also the picture file reader, BMP or JPEG by its first bytes.
#include <sys/stat.h>

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "platform/software/software.h"

namespace {

struct JpegFailure {
  jpeg_error_mgr manager;
  jpeg_progress_mgr progress;
  std::jmp_buf resume;
  // The decoding the scans read so far ask for, against what the picture's size allows.
  int scans_counted = 0;
  long long blocks_allowed = 0, blocks_decoded = 0;
  long long coefficients_allowed = 0, coefficients_decoded = 0;
};

void jump_back_on_error(j_common_ptr info) {
  auto* failure = reinterpret_cast<JpegFailure*>(info->err);
  std::longjmp(failure->resume, 1);
}

void ignore_message(j_common_ptr) {}

// A warning means libjpeg is patching the file up (missing data read as zeros, a scan that
// contradicts the ones before): the picture is refused anyway, so stop before decoding the rest.
void stop_at_first_flaw(j_common_ptr info, int level) {
  if (level < 0) jump_back_on_error(info);
}

// Every scan is a pass over all the blocks of its components, however few bytes it takes: a small
// file repeating scans (or splitting the coefficients into the finest legal progression) would
// hold a level load for seconds. libjpeg calls this before each row it decodes; each scan's whole
// cost is added when it starts, so a file past the budget is refused before that scan is decoded.
void stop_endless_scans(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  auto* failure = reinterpret_cast<JpegFailure*>(info->err);
  if (decompress->input_scan_number == failure->scans_counted) return;
  if (decompress->input_scan_number > PICTURE_MAX_JPEG_SCANS) jump_back_on_error(info);
  if (failure->scans_counted == 0) {
    // The blocks of a scan of all components: whole units of the coarsest component's sampling.
    const long long units_across =
        (decompress->image_width + 8LL * decompress->max_h_samp_factor - 1) / (8LL * decompress->max_h_samp_factor);
    const long long units_down =
        (decompress->image_height + 8LL * decompress->max_v_samp_factor - 1) / (8LL * decompress->max_v_samp_factor);
    long long blocks = 0;
    for (int c = 0; c < decompress->num_components; ++c)
      blocks +=
          units_across * decompress->comp_info[c].h_samp_factor * units_down * decompress->comp_info[c].v_samp_factor;
    failure->blocks_allowed = blocks * PICTURE_MAX_JPEG_BLOCK_PASSES;
    failure->coefficients_allowed = blocks * DCTSIZE2 * PICTURE_MAX_JPEG_COEFFICIENT_PASSES;
  }
  failure->scans_counted = decompress->input_scan_number;
  const long long blocks =
      (long long)decompress->MCUs_per_row * decompress->MCU_rows_in_scan * decompress->blocks_in_MCU;
  // A sequential scan holds every coefficient; a progressive one the band Ss..Se.
  const int band = decompress->progressive_mode ? decompress->Se - decompress->Ss + 1 : DCTSIZE2;
  failure->blocks_decoded += blocks;
  failure->coefficients_decoded += blocks * band;
  if (failure->blocks_decoded > failure->blocks_allowed ||
      failure->coefficients_decoded > failure->coefficients_allowed)
    jump_back_on_error(info);
}

// One of `data` (with `size`) or `file` is the source.
bool decode_jpeg_from(const unsigned char* data, std::size_t size, std::FILE* file, Surface& out) {
  jpeg_decompress_struct info;
  JpegFailure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = jump_back_on_error;
  failure.manager.output_message = ignore_message;
  failure.manager.emit_message = stop_at_first_flaw;
  // Everything the jump can skip lives in `out` or in libjpeg's own pools.
  if (setjmp(failure.resume)) {
    jpeg_destroy_decompress(&info);
    out = Surface();
    return false;
  }
  jpeg_create_decompress(&info);
  failure.progress.progress_monitor = stop_endless_scans;
  info.progress = &failure.progress;
  if (file)
    jpeg_stdio_src(&info, file);
  else
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  info.mem->max_memory_to_use = PICTURE_MAX_JPEG_MEMORY;
  jpeg_read_header(&info, TRUE);
  const bool colour_or_grey = info.num_components == 1 || info.num_components == 3;
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > unsigned(PICTURE_MAX_SIDE) ||
      info.image_height > unsigned(PICTURE_MAX_SIDE) || !colour_or_grey) {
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

}  // namespace

bool decode_jpeg(const unsigned char* data, std::size_t size, Surface& out) {
  if (data == nullptr || size < 4) return false;
  return decode_jpeg_from(data, size, nullptr, out);
}

bool decode_picture_bytes(const std::string& bytes, Surface& out) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 2) return false;
  if (data[0] == 'B' && data[1] == 'M')
    return bytes.size() <= PICTURE_MAX_BMP_FILE && decode_bmp(data, bytes.size(), out);
  if (data[0] == 0xFF && data[1] == 0xD8)
    return bytes.size() <= PICTURE_MAX_JPEG_FILE && decode_jpeg(data, bytes.size(), out);
  return false;
}

bool decode_picture_file(const std::string& path, Surface& out) {
  std::string bytes;
  const long long length = read_regular_file(path.c_str(), bytes, (long long)PICTURE_MAX_JPEG_FILE);
  return length == (long long)bytes.size() && decode_picture_bytes(bytes, out);
}
