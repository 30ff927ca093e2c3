// Prints what decoding a JPEG backdrop costs: the bundled ones, the largest pictures libjpeg's
// encoder writes (baseline and progressive, 4:2:0 and 4:4:4), small hostile files whose scans ask
// for seconds of decoding, and the costliest progressions the decoder still accepts. Each is timed
// through the game's decoder and through a plain libjpeg decode limited only by the scan count,
// which is how the game decoded before its work was bounded.
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "platform/software/software.h"
#include "tools/backdrops/picture_files.h"

namespace {

using Clock = std::chrono::steady_clock;

struct PlainFailure {
  jpeg_error_mgr manager;
  jpeg_progress_mgr progress;
  std::jmp_buf resume;
};

void plain_error(j_common_ptr info) { std::longjmp(reinterpret_cast<PlainFailure*>(info->err)->resume, 1); }
void plain_silence(j_common_ptr) {}
void plain_scan_cap(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > PICTURE_MAX_JPEG_SCANS) plain_error(info);
}

// The decode without a work bound: every scan up to the scan cap, any flaw judged at the end.
bool plain_decode(const std::string& bytes) {
  jpeg_decompress_struct info;
  PlainFailure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = plain_error;
  failure.manager.output_message = plain_silence;
  if (setjmp(failure.resume)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  failure.progress.progress_monitor = plain_scan_cap;
  info.progress = &failure.progress;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), (unsigned long)bytes.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // The same copy into a picture as the game's decoder, so that only the bound differs.
  std::vector<uint32_t> pixels(std::size_t(info.output_width) * info.output_height);
  JSAMPARRAY row =
      (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.output_width * 3, 1);
  while (info.output_scanline < info.output_height) {
    uint32_t* to = &pixels[std::size_t(info.output_scanline) * info.output_width];
    if (jpeg_read_scanlines(&info, row, 1) != 1) break;
    for (unsigned x = 0; x < info.output_width; ++x) to[x] = rgb(row[0][x * 3], row[0][x * 3 + 1], row[0][x * 3 + 2]);
  }
  jpeg_finish_decompress(&info);
  const bool clean = failure.manager.num_warnings == 0;
  jpeg_destroy_decompress(&info);
  return clean;
}

double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void row(const std::string& name, const std::string& bytes) {
  auto start = Clock::now();
  const bool plain_ok = plain_decode(bytes);
  const double plain_ms = milliseconds_since(start);
  Surface picture;
  start = Clock::now();
  const bool ok = decode_jpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), picture);
  const double ms = milliseconds_since(start);
  std::printf("%-58s %8zu KB %9.1f ms %-8s %9.1f ms %-8s\n", name.c_str(), bytes.size() / 1024, plain_ms,
              plain_ok ? "shown" : "refused", ms, ok ? "shown" : "refused");
}

std::vector<JpegScan> per_component(int components, const std::vector<JpegScan>& pattern) {
  std::vector<JpegScan> scans = {{{0, 1, 2}, 0, 0, 0, 0}};
  if (components == 1) scans[0].components = {0};
  for (int c = 0; c < components; ++c)
    for (JpegScan scan : pattern) {
      scan.components = {c};
      scans.push_back(scan);
    }
  return scans;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path game_folder = argc > 1 ? argv[1] : ".";
  std::printf("%-58s %11s %21s %21s\n", "picture", "file", "bound by scans only", "bound by work");
  for (const auto& entry : std::filesystem::directory_iterator(game_folder)) {
    if (entry.path().extension() != ".jpg") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    row("bundled " + entry.path().filename().string(), bytes.str());
  }
  constexpr int SIDE = PICTURE_MAX_SIDE;
  const Canvas picture = paint_backdrop("nebula", 7, SIDE, SIDE);
  row("4096 x 4096 baseline 4:2:0, quality 90", jpeg_bytes(picture, 90));
  row("4096 x 4096 baseline 4:4:4, quality 90", jpeg_bytes(picture, 90, false, true));
  row("4096 x 4096 progressive 4:2:0, quality 90", jpeg_bytes(picture, 90, true));
  const std::string progressive = jpeg_bytes(picture, 90, true, true);
  row("4096 x 4096 progressive 4:4:4, quality 90", progressive);
  row("4096 x 4096 progressive 4:4:4, quality 100", jpeg_bytes(picture, 100, true, true));

  // Hostile: a smooth picture, one of its AC scans (a few hundred bytes) written 2,700 times.
  const Canvas smooth = paint_backdrop("gradient", 3, SIDE, SIDE);
  const std::string smooth_progressive = jpeg_bytes(smooth, 75, true, true);
  row("hostile: a smooth picture's AC scan repeated 2,700 times", jpeg_with_scan_repeated(smooth_progressive, 3, 2700));
  // Hostile and valid: every coefficient of every component at each bit libjpeg writes (11) in a
  // scan of its own.
  std::vector<JpegScan> finest;
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 64; ++k)
      for (int bit = 10; bit >= 0; --bit)
        if (k > 0 || c == 0) finest.push_back({{k == 0 ? 0 : c}, k, k, bit == 10 ? 0 : bit + 1, bit});
  for (JpegScan& scan : finest)
    if (scan.first == 0) scan.components = {0, 1, 2};
  row("hostile: the finest progression libjpeg writes (2,090 scans)", jpeg_bytes_with_scans(smooth, 75, true, finest));
  // The costliest kinds still shown: five bits refined one by one over the whole band (six are
  // refused), and the band cut into fifteen narrow scans.
  for (const int bits : {5, 6}) {
    std::vector<JpegScan> refined = {{{}, 1, 63, 0, bits - 1}};
    for (int bit = bits - 2; bit >= 0; --bit) refined.push_back({{}, 1, 63, bit + 1, bit});
    row(std::string(bits == 5 ? "accepted" : "over the bound") + ": 4:4:4, " + std::to_string(bits) +
            " bits refined one by one",
        jpeg_bytes_with_scans(picture, 90, true, per_component(3, refined)));
  }
  std::vector<JpegScan> narrow;
  for (int band = 0; band < 15; ++band) narrow.push_back({{}, 1 + band * 63 / 15, (band + 1) * 63 / 15, 0, 0});
  row("accepted: 4:4:4, the AC band in 15 scans", jpeg_bytes_with_scans(picture, 90, true, per_component(3, narrow)));
  return 0;
}
