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
  return jpeg_bytes_with_scans(canvas, quality, full_colour_resolution, {}, progressive);
}

std::string jpeg_bytes_with_scans(const Canvas& canvas, int quality, bool full_colour_resolution,
                                  const std::vector<JpegScan>& scans, bool simple_progression) {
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
  if (simple_progression) jpeg_simple_progression(&info);
  // libjpeg checks the script and ends the process on a progression it could not write.
  std::vector<jpeg_scan_info> script;
  for (const JpegScan& scan : scans) {
    jpeg_scan_info one = {};
    one.comps_in_scan = int(scan.components.size());
    for (std::size_t c = 0; c < scan.components.size() && c < MAX_COMPS_IN_SCAN; ++c)
      one.component_index[c] = scan.components[c];
    one.Ss = scan.first;
    one.Se = scan.last;
    one.Ah = scan.bit_before;
    one.Al = scan.bit;
    script.push_back(one);
  }
  if (!script.empty()) {
    info.scan_info = script.data();
    info.num_scans = int(script.size());
  }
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

std::string jpeg_with_scan_repeated(const std::string& jpeg, int scan, int times) {
  // Markers are 0xFF and a code; in entropy data 0xFF is followed by 0 or a restart code (D0..D7).
  std::size_t at = 2, scan_start = std::string::npos, scan_end = std::string::npos;
  int seen = 0;
  while (at + 4 <= jpeg.size() && scan_end == std::string::npos) {
    if ((unsigned char)jpeg[at] != 0xFF) return jpeg;
    const unsigned char code = (unsigned char)jpeg[at + 1];
    if (code == 0xD9) break;
    const std::size_t length = (unsigned char)jpeg[at + 2] << 8 | (unsigned char)jpeg[at + 3];
    std::size_t next = at + 2 + length;
    if (code == 0xDA) {
      while (next + 1 < jpeg.size()) {
        const unsigned char after = (unsigned char)jpeg[next + 1];
        if ((unsigned char)jpeg[next] == 0xFF && after != 0 && (after < 0xD0 || after > 0xD7)) break;
        ++next;
      }
      if (seen++ == scan) {
        scan_start = at;
        scan_end = next;
      }
    }
    at = next;
  }
  if (scan_end == std::string::npos) return jpeg;
  std::string out = jpeg.substr(0, scan_end);
  const std::string one = jpeg.substr(scan_start, scan_end - scan_start);
  for (int i = 1; i < times; ++i) out += one;
  return out + jpeg.substr(scan_end);
}
