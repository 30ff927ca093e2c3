// Backdrop pictures: BMP and JPEG files load as picture 2000; missing, truncated or corrupt ones
// leave no picture, without a message and without ending the game.
#include "level/level.h"
#include "tests/level/fixtures.h"
#include "tests/support/harness.h"

namespace {

// A picture with some structure, so that a decoder that drops or shifts rows is caught.
Canvas stripes(int width, int height) {
  Canvas canvas = solid(width, height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) canvas.pixels[y * width + x] = rgb(x * 4, y * 4, (x / 16 + y / 16) % 2 ? 200 : 40);
  return canvas;
}

bool decodes(bool jpeg, const std::string& bytes, Surface& out) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  return jpeg ? decode_jpeg(data, bytes.size(), out) : decode_bmp(data, bytes.size(), out);
}

TEST(PictureDecoders, ReadWhatTheWritersWrote) {
  const Canvas picture = stripes(48, 40);
  Surface bmp, jpeg, progressive;
  ASSERT_TRUE(decodes(false, bmp_bytes(picture), bmp));
  EXPECT_EQ(bmp.pixels, picture.pixels);
  ASSERT_TRUE(decodes(true, jpeg_bytes(picture, 95), jpeg));
  ASSERT_TRUE(decodes(true, jpeg_bytes(picture, 95, true), progressive));
  for (const Surface* s : {&jpeg, &progressive}) {
    ASSERT_EQ(s->width, 48);
    ASSERT_EQ(s->height, 40);
    // Away from the checker's edges, where the halved colour resolution of JPEG blurs them.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      if (i % 48 % 16 < 4 || i % 48 % 16 > 11 || i / 48 % 16 < 4 || i / 48 % 16 > 11) continue;
      for (int shift = 0; shift <= 16; shift += 8)
        EXPECT_NEAR(int(s->pixels[i] >> shift & 255), int(picture.pixels[i] >> shift & 255), 24) << i;
    }
  }
}

TEST(PictureDecoders, EveryTruncationIsNoPicture) {
  const Canvas picture = stripes(24, 16);
  for (bool jpeg : {false, true}) {
    const std::string whole = jpeg ? jpeg_bytes(picture, 90) : bmp_bytes(picture);
    for (std::size_t length = 0; length < whole.size(); ++length) {
      Surface out;
      EXPECT_FALSE(decodes(jpeg, whole.substr(0, length), out)) << (jpeg ? "jpeg" : "bmp") << " cut at " << length;
    }
  }
}

// Overwrites bytes of a file image from `offset` on.
std::string patched(std::string bytes, std::size_t offset, const std::string& with) {
  return bytes.replace(offset, with.size(), with);
}

std::size_t marker(const std::string& jpeg, unsigned char second) {
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
    if ((unsigned char)jpeg[i] == 0xFF && (unsigned char)jpeg[i + 1] == second) return i;
  return std::string::npos;
}

TEST(PictureDecoders, CorruptHeadersAreNoPicture) {
  const std::string bmp = bmp_bytes(stripes(24, 16));
  const std::string jpeg = jpeg_bytes(stripes(24, 16), 90);
  const std::size_t frame = marker(jpeg, 0xC0), tables = marker(jpeg, 0xDB), scan = marker(jpeg, 0xDA);
  ASSERT_NE(frame, std::string::npos);
  struct Corruption {
    const char* name;
    bool jpeg;
    std::string bytes;
  };
  const Corruption cases[] = {
      {"bmp_width_huge", false, patched(bmp, 18, i32(100000))},
      {"bmp_height_huge", false, patched(bmp, 22, i32(-2147483647 - 1))},
      {"bmp_width_0", false, patched(bmp, 18, i32(0))},
      {"bmp_bits_7", false, patched(bmp, 28, i16(7))},
      {"bmp_rle", false, patched(bmp, 30, i32(1))},
      {"bmp_pixels_past_end", false, patched(bmp, 10, i32(int(bmp.size()) - 10))},
      {"bmp_offset_huge", false, patched(bmp, 10, i32(-1))},
      {"bmp_header_size_huge", false, patched(patched(bmp, 14, i32(-16)), 28, i16(8))},
      {"bmp_palette_past_end", false, patched(patched(patched(bmp, 28, i16(8)), 46, i32(256)), 14, i32(200))},
      {"bmp_header_size_20", false, patched(bmp, 14, i32(20))},
      {"not_a_picture", false, std::string("BM") + std::string(60, '\xff')},
      {"jpeg_height_0", true, patched(jpeg, frame + 5, std::string("\0\0", 2))},
      {"jpeg_width_65535", true, patched(jpeg, frame + 7, "\xff\xff")},
      {"jpeg_components_5", true, patched(jpeg, frame + 9, "\x05")},
      {"jpeg_no_quantisation_table", true, patched(jpeg, tables + 1, "\xFE")},
      {"jpeg_bad_scan_header", true, patched(jpeg, scan + 4, "\x09")},
      {"jpeg_entropy_data_cut_short", true, jpeg.substr(0, scan + 20) + "\xff\xd9"},
      {"jpeg_soi_only", true, "\xff\xd8\xff\xd9"},
  };
  for (const Corruption& c : cases) {
    Surface out;
    EXPECT_FALSE(decodes(c.jpeg, c.bytes, out)) << c.name;
    EXPECT_TRUE(out.pixels.empty()) << c.name;
  }
}

// Progressions built from one pattern of AC scans per component, after one DC scan of all three.
std::vector<JpegScan> progression(const std::vector<JpegScan>& ac_pattern) {
  std::vector<JpegScan> scans = {{{0, 1, 2}, 0, 0, 0, 0}};
  for (int c = 0; c < 3; ++c)
    for (JpegScan scan : ac_pattern) {
      scan.components = {c};
      scans.push_back(scan);
    }
  return scans;
}

// The whole AC band first at `bits` - 1 and then refined one bit per scan.
std::vector<JpegScan> refined_bit_by_bit(int bits) {
  std::vector<JpegScan> pattern = {{{}, 1, 63, 0, bits - 1}};
  for (int bit = bits - 2; bit >= 0; --bit) pattern.push_back({{}, 1, 63, bit + 1, bit});
  return pattern;
}

std::vector<JpegScan> band_in_scans(int scans) {
  std::vector<JpegScan> pattern;
  for (int i = 0; i < scans; ++i) pattern.push_back({{}, 1 + i * 63 / scans, (i + 1) * 63 / scans, 0, 0});
  return pattern;
}

// Each scan is a pass over the picture however few bytes it holds: a file made of far more
// passes than an encoder writes would cost seconds at the largest size, so it is no picture;
// what libjpeg and similar encoders write stays a picture.
TEST(PictureDecoders, ScansAskingForFarMoreDecodingThanEncodersWriteAreNoPicture) {
  const Canvas picture = stripes(256, 192);
  std::vector<JpegScan> finest;  // every coefficient at each of the 11 bits libjpeg writes, a scan each
  for (int bit = 10; bit >= 0; --bit) finest.push_back({{0, 1, 2}, 0, 0, bit == 10 ? 0 : bit + 1, bit});
  for (int c = 0; c < 3; ++c)
    for (int k = 1; k < 64; ++k)
      for (int bit = 10; bit >= 0; --bit) finest.push_back({{c}, k, k, bit == 10 ? 0 : bit + 1, bit});
  const std::string simple_444 = jpeg_bytes(picture, 90, true, true);
  struct Case {
    const char* name;
    std::string bytes;
    bool shown;
  } cases[] = {
      {"baseline_420", jpeg_bytes(picture, 90), true},
      {"baseline_444", jpeg_bytes(picture, 90, false, true), true},
      {"progressive_420", jpeg_bytes(picture, 90, true), true},
      {"progressive_444", simple_444, true},
      {"five_bits_refined", jpeg_bytes_with_scans(picture, 90, true, progression(refined_bit_by_bit(5))), true},
      {"band_in_15_scans", jpeg_bytes_with_scans(picture, 90, true, progression(band_in_scans(15))), true},
      {"six_bits_refined", jpeg_bytes_with_scans(picture, 90, true, progression(refined_bit_by_bit(6))), false},
      {"band_in_63_scans", jpeg_bytes_with_scans(picture, 90, true, progression(band_in_scans(63))), false},
      {"finest_progression", jpeg_bytes_with_scans(picture, 90, true, finest), false},
      {"ac_scan_repeated_2700_times", jpeg_with_scan_repeated(simple_444, 3, 2700), false},
  };
  for (const Case& c : cases) {
    Surface out;
    ASSERT_EQ(decodes(true, c.bytes, out), c.shown) << c.name;
    if (!c.shown) {
      EXPECT_TRUE(out.pixels.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(out.width, 256) << c.name;
    ASSERT_EQ(out.height, 192) << c.name;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      if (i % 256 % 16 < 4 || i % 256 % 16 > 11 || i / 256 % 16 < 4 || i / 256 % 16 > 11) continue;
      for (int shift = 0; shift <= 16; shift += 8)
        ASSERT_NEAR(int(out.pixels[i] >> shift & 255), int(picture.pixels[i] >> shift & 255), 24) << c.name << " " << i;
    }
  }
  // The fixtures are what they say: the repeated scan is in the file 2,700 times.
  EXPECT_GT(jpeg_with_scan_repeated(simple_444, 3, 2700).size(), simple_444.size() + 2699 * 20);
}

// Through the level loader: what the player gets for each kind of backdrop file.
class BackdropTest : public GameTest {
 protected:
  int load_with_backdrop(const std::string& name) {
    write_file("nivo1.zor", level_bytes({64, 32, 32, 16, {}, name}));
    game.level_file_name = "nivo1.zor";
    try {
      load_level();
    } catch (const HeadlessExit& exit) {
      return exit.status;
    }
    return STILL_RUNNING;
  }
};

TEST_F(BackdropTest, BmpAndJpegFilesBecomePicture2000) {
  const Canvas picture = stripes(64, 32);
  write_file("fond.bmp", bmp_bytes(picture));
  write_file("fond.jpg", jpeg_bytes(picture, 95));
  ASSERT_EQ(load_with_backdrop("fond.bmp"), STILL_RUNNING);
  const Surface* bmp = picture_surface(BACKDROP_IMAGE);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->pixels, picture.pixels);
  game.window_open = 1;
  ASSERT_EQ(load_with_backdrop("fond.jpg"), STILL_RUNNING);
  const Surface* jpeg = picture_surface(BACKDROP_IMAGE);
  ASSERT_NE(jpeg, nullptr);
  EXPECT_EQ(jpeg->width, 64);
  EXPECT_EQ(jpeg->height, 32);
  EXPECT_TRUE(bench().boxes.empty());
}

TEST_F(BackdropTest, MissingTruncatedOrCorruptFilesGiveNoBackdropAndNoMessage) {
  const std::string bmp = bmp_bytes(stripes(64, 32)), jpeg = jpeg_bytes(stripes(64, 32), 90);
  write_file("good.bmp", bmp);
  write_file("cut.bmp", bmp.substr(0, bmp.size() / 2));
  write_file("cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  write_file("noise.jpg", "\xff\xd8" + std::string(500, '\x55'));
  write_file("text.bmp", "this is not a picture");
  for (const char* name : {"absent.bmp", "cut.bmp", "cut.jpg", "noise.jpg", "text.bmp", "."}) {
    game.window_open = 0;
    ASSERT_EQ(load_with_backdrop("good.bmp"), STILL_RUNNING);
    ASSERT_NE(picture_surface(BACKDROP_IMAGE), nullptr);
    game.window_open = 1;
    ASSERT_EQ(load_with_backdrop(name), STILL_RUNNING) << name;
    EXPECT_EQ(picture_surface(BACKDROP_IMAGE), nullptr) << name;  // the old backdrop is gone too
    EXPECT_EQ(game.backdrop_file_name, name);
  }
  EXPECT_TRUE(bench().boxes.empty());
}

}  // namespace
