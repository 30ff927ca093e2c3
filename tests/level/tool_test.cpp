// The level tool and the bundled level set: compile and dump give back the same bytes, check
// names what keeps a level from being cleared, and every bundled level is fit to play.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "level/level.h"
#include "tests/level/fixtures.h"
#include "tests/support/harness.h"
#include "tools/levels/level_tool.h"

namespace {

// Checks the level tool at two depths: directly through its functions, and as a separate program
// started through the shell. Text goes through compile_text into a LevelDescription, write_level
// turns that into file bytes, parse_level reads them back and dump_text gives text again, so a
// round trip is judged on bytes and not on wording. The tests of the bundled set list the sources
// on disk, and one also reads the built .zor files, so the levels have to be built first. Tests
// based on GameTest write their files first, then load or check them by name.
std::vector<std::string> bundled_sources() {
  std::vector<std::string> sources;
  for (const auto& entry : std::filesystem::directory_iterator(LEVEL_SOURCE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("nivo", 0) == 0 && entry.path().extension() == ".txt") sources.push_back(entry.path().string());
  }
  std::sort(sources.begin(), sources.end());
  return sources;
}

// Takes what follows the four letters of "nivo": the stem "nivo12" gives 12. std::stoi throws when
// no number follows, so a source named otherwise would end the calling test with an exception.
int level_number_of(const std::string& source) {
  return std::stoi(std::filesystem::path(source).stem().string().substr(4));
}

// A failed compile is recorded but does not stop the caller, which then gets the bytes of whatever
// the level holds. The first failure reported is the one to look at.
std::string compiled(const std::string& text) {
  LevelDescription level;
  std::string error;
  EXPECT_TRUE(compile_text(text, level, error)) << error;
  return write_level(level);
}

// The game's parser, as for the first level of a run.
bool parses(const std::string& bytes, LevelDescription& level, std::string& error) {
  const ParsedLevel parsed = parse_level(bytes, "nivo1.zor", 0, true);
  // The level is handed over even after a refusal, so callers test the result before they use it.
  level = parsed.level;
  error = parsed.refusal;
  return error.empty();
}

// A plain substring search: the words may be a fragment such as "partly hidden: brick in cell
// 923", which leaves the rest of the finding free to change.
bool mentions(const CheckReport& report, const std::string& words) {
  for (const std::string& line : report.findings)
    if (line.find(words) != std::string::npos) return true;
  return false;
}

// The built file is compared with a fresh compile, so a source edited without a rebuild fails
// here. The dump is then compiled again and must give the same bytes.
TEST(LevelTool, EveryBundledLevelSurvivesDumpAndCompileByteForByte) {
  const auto sources = bundled_sources();
  // With an empty or wrong folder the loop would pass without having tested anything.
  ASSERT_GE(sources.size(), 15u);
  for (const std::string& source : sources) {
    bool ok = false;
    const std::string bytes = compiled(read_whole_file(source, ok));
    ASSERT_TRUE(ok) << source;
    const std::string built =
        read_whole_file(std::string(GAME_FOLDER) + "/nivo" + std::to_string(level_number_of(source)) + ".zor", ok);
    ASSERT_TRUE(ok) << "not built: " << source;
    EXPECT_EQ(built, bytes) << source;
    LevelDescription level;
    std::string error;
    ASSERT_TRUE(parses(bytes, level, error)) << error;
    const std::string text = dump_text(level, bytes);
    // A dump that listed its bricks one by one could give back the same bytes too, so the
    // comparison below would not notice a lost grid.
    EXPECT_NE(text.find("grid\n"), std::string::npos) << "dumped without its grid: " << source;
    EXPECT_EQ(compiled(text), bytes) << source << "\n" << text;
  }
}

// Bricks are expected in cell order, not in the order of the text: the brick with cell=30 is
// written last but comes fifth, and the one without a cell comes sixth.
TEST(LevelTool, TheTextFormPlacesGridAndSingleBricks) {
  const std::string text =
      "field 800 600\nbricks 32 16\nbackdrop fond%20un.jpg\norigin 16 32\ngrid\n.1#\n..ab\nend\n"
      "brick 0 100 300\nbrick 3 5 6 cell=30 text=%25x reserved=1,-2\n";
  LevelDescription level;
  std::string error;
  ASSERT_TRUE(compile_text(text, level, error)) << error;
  EXPECT_EQ(level.backdrop, "fond un.jpg");
  ASSERT_EQ(level.bricks.size(), 6u);
  // Cells count from 0 along rows of 800 / 32 = 25 columns. The second character of the first row
  // is cell 1, at x = 16 + 1 * 32 = 48.
  EXPECT_EQ(level.bricks[0].cell, 1);
  EXPECT_EQ(level.bricks[0].type, 1);
  EXPECT_EQ(level.bricks[0].x, 48);
  EXPECT_EQ(level.bricks[0].y, 32);
  EXPECT_EQ(level.bricks[1].type, 7);
  // Second row, third column: the two dots before "ab" hold no brick but still take up their
  // cells. The row lies at y = 32 + 16 = 48.
  EXPECT_EQ(level.bricks[2].cell, 25 + 2);
  EXPECT_EQ(level.bricks[2].type, 10);
  EXPECT_EQ(level.bricks[2].y, 48);
  EXPECT_EQ(level.bricks[3].type, 11);
  EXPECT_EQ(level.bricks[4].cell, 30);
  EXPECT_EQ(level.bricks[4].cell_text, "%x");
  EXPECT_EQ(level.bricks[4].reserved_b, -2);
  EXPECT_EQ(level.bricks[4].x, 5);
  // The single brick without a cell goes last in the file, so it is drawn over the grid.
  LevelDescription read_back;
  const std::string bytes = write_level(level);
  ASSERT_TRUE(parses(bytes, read_back, error)) << error;
  ASSERT_EQ(read_back.bricks.size(), 6u);
  // The field has 25 columns and 37 whole rows (600 / 16), so 925 cells, and 924 is the last of
  // them.
  EXPECT_EQ(read_back.bricks[5].cell, 924);
  EXPECT_EQ(read_back.bricks[5].type, 0);
  EXPECT_EQ(compiled(dump_text(read_back, bytes)), bytes);
}

TEST(LevelTool, CompileNamesTheLineOfAMistake) {
  const struct {
    std::string text, error;
  } cases[] = {
      {"field 800 600\ngrid\n..x\nend\n", "line 3: unknown grid character 'x'"},
      {"grid\n" + std::string(26, '1') + "\nend\n", "line 2: the row is wider than the field (25 columns)"},
      {"bricks 0 16\n", "line 1: bricks are 1 to 127 pixels a side"},
      {"field 800\n", "line 1: field takes two numbers"},
      {"grid\n1\n", "line 2: the grid has no \"end\""},
      {"\n\nbrik 1 2 3\n", "line 3: unknown word \"brik\""},
      {"brick 1 2 3 text=__\n", "line 1: bad cell text (\"__\" would be an empty cell)"},
  };
  for (const auto& c : cases) {
    LevelDescription level;
    std::string error;
    EXPECT_FALSE(compile_text(c.text, level, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

// The bytes come straight from a description, so the starting point does not depend on the text
// form under test. The first brick sits at 300, -7, beyond the 96 x 32 field, and both the
// backdrop name and a cell text hold a blank.
TEST(LevelTool, DumpKeepsWhatAFileFromElsewhereHolds) {
  // Bricks in cells of their own choosing, odd cell texts and reserved words.
  LevelDescription written{96, 32, 32, 16, 0, {}, "a b.jpg"};
  written.bricks = {{0, "", 5, 300, -7, 1, 2}, {3, "x y", 2, 32, 16, 0, 0}, {4, "b", 12, 64, 16, 0, 0}};
  const std::string bytes = write_level(written);
  LevelDescription level;
  std::string error;
  ASSERT_TRUE(parses(bytes, level, error)) << error;
  EXPECT_EQ(compiled(dump_text(level, bytes)), bytes);
}

// The first level has a brick that settles the verdict. The second has trouble with placement and
// backdrop alone, which is reported while cannot_be_cleared stays false.
TEST(LevelTool, CheckFlagsWhatKeepsALevelFromBeingCleared) {
  LevelDescription level;
  std::string error;
  ASSERT_TRUE(compile_text("origin 16 32\ngrid\n.11\nend\nbrick 0 200 100\n", level, error)) << error;
  CheckReport report = check_level(level, "nivo1.zor");
  EXPECT_TRUE(report.cannot_be_cleared);
  EXPECT_TRUE(mentions(report, "cannot be cleared: brick in cell 924 (type 0 at 200, 100)"));

  // The four single bricks take the last four cells in the order written, 921 to 924. The first
  // covers x 60 to 91 and so meets both grid bricks, at 48 to 79 and 80 to 111: a group of three,
  // though the grid bricks merely touch each other.
  ASSERT_TRUE(
      compile_text("origin 16 32\ngrid\n.11\nend\nbrick 1 60 32\nbrick 2 -40 10\nbrick 3 1 10\n"
                   "brick 4 300 500\nbackdrop nowhere.jpg\n",
                   level, error))
      << error;
  report = check_level(level, "nivo1.zor");
  EXPECT_FALSE(report.cannot_be_cleared);
  EXPECT_TRUE(
      mentions(report, "overlap: a group of 3 bricks from brick in cell 1 (type 1 at 48, 32), cells 1, 2, 921 ("));
  EXPECT_TRUE(mentions(report, "outside the field: brick in cell 922 (type 2 at -40, 10)"));
  EXPECT_TRUE(mentions(report, "partly hidden: brick in cell 923"));
  EXPECT_TRUE(mentions(report, "in the paddle's room: brick in cell 924"));
  EXPECT_TRUE(mentions(report, "missing backdrop: nowhere.jpg"));
  // 37 whole rows of 16 make 592, so the last 8 lines of the 600 are not shown.
  EXPECT_TRUE(mentions(report, "screen: as the first level this opens 800 x 592"));
}

// What the bundled set promises a player.
TEST(BundledLevels, AreFitToPlayAndRiseFromGentleStarts) {
  // Gathered over the whole set and judged after the loop, since a single level need not use all
  // the types or both picture formats.
  std::set<int> types_used;
  bool jpeg = false, bmp = false;
  for (const std::string& source : bundled_sources()) {
    bool ok = false;
    LevelDescription level;
    std::string error;
    ASSERT_TRUE(compile_text(read_whole_file(source, ok), level, error)) << source << ": " << error;
    SCOPED_TRACE(source);
    EXPECT_EQ(level.field_width, 800);
    EXPECT_EQ(level.field_height, 600);
    EXPECT_EQ(level.brick_width, 32);
    EXPECT_EQ(level.brick_height, 16);
    if (level_number_of(source) <= 4) {
      EXPECT_LE(level.bricks.size(), 50u);
    }
    int breakable = 0;
    for (const LevelBrick& b : level.bricks) {
      EXPECT_GE(b.type, 1);
      EXPECT_LE(b.type, 11);
      EXPECT_GE(b.x, 4);
      // A brick 32 wide at x = 736 has its last column at 736 + 31 = 767, the rightmost one
      // allowed.
      EXPECT_LE(b.x, 767 - 31);
      EXPECT_GE(b.y, 0);
      // Keeps the lowest 150 lines of the field free: a brick at y = 434 ends exactly at the limit
      // of 450.
      EXPECT_LE(b.y + 16, 600 - 150);
      types_used.insert(b.type);
      // Type 7 is left out of the count, so a level made of nothing else fails the check below.
      breakable += b.type != 7;
    }
    EXPECT_GT(breakable, 0);
    const CheckReport report = check_level(level, std::string(GAME_FOLDER) + "/nivo1.zor");
    EXPECT_FALSE(report.cannot_be_cleared);
    // Fragments of the findings that the check test above provokes. The line about the screen size
    // is not among them, so it may appear for a good level.
    for (const char* worry : {"outside", "hidden", "overlap", "paddle", "missing"})
      EXPECT_FALSE(mentions(report, worry)) << worry;
    ASSERT_FALSE(level.backdrop.empty());
    Surface backdrop;
    ASSERT_TRUE(decode_picture_file(std::string(GAME_FOLDER) + "/" + level.backdrop, backdrop)) << level.backdrop;
    EXPECT_EQ(backdrop.width, 800);
    EXPECT_EQ(backdrop.height, 600);
    double light = 0;
    // Adds the mean of the three channels: 0x203040 gives (32 + 48 + 64) / 3 = 48. Red is shifted
    // without a mask, which relies on the top byte being zero.
    for (uint32_t p : backdrop.pixels) light += ((p >> 16) + (p >> 8 & 255) + (p & 255)) / 3.0;
    EXPECT_LT(light / backdrop.pixels.size(), 60) << "too bright for bricks to stand out: " << level.backdrop;
    jpeg |= level.backdrop.ends_with(".jpg");
    bmp |= level.backdrop.ends_with(".bmp");
  }
  // The range check above holds types to 1 to 11, so eleven distinct values mean that each type
  // appears somewhere in the set.
  EXPECT_EQ(types_used.size(), 11u);
  EXPECT_TRUE(jpeg);
  EXPECT_TRUE(bmp);
}

using BundledLevelLoad = GameTest;

// Each level in turn overwrites nivo1.zor and is loaded by the game itself. The game's arrays are
// then compared with the tool's level index by index, so the order of the bricks matters too.
TEST_F(BundledLevelLoad, EveryBundledLevelLoadsInTheGameAsTheToolReadsIt) {
  game.bundled_folder = std::string(GAME_FOLDER) + "/";  // the backdrops come from the game's folder
  for (const std::string& source : bundled_sources()) {
    SCOPED_TRACE(source);
    bool ok = false;
    LevelDescription level;
    std::string error;
    ASSERT_TRUE(compile_text(read_whole_file(source, ok), level, error)) << error;
    write_file("nivo1.zor", write_level(level));
    game.level_file_name = "nivo1.zor";
    game.window_open = 0;
    try {
      load_level();
    } catch (const HeadlessExit&) {
      FAIL() << "refused";
    }
    // Has to stop on a mismatch, because the loop below uses the game's count to index
    // level.bricks.
    ASSERT_EQ(game.brick_count, int(level.bricks.size()));
    for (int k = 0; k < game.brick_count; ++k) {
      EXPECT_EQ(game.brick_x[k], level.bricks[k].x);
      EXPECT_EQ(game.brick_type[k], level.bricks[k].type);
    }
    EXPECT_NE(picture_surface(BACKDROP_IMAGE), nullptr);
  }
  EXPECT_TRUE(bench().boxes.empty());
}

}  // namespace

namespace {

// The tool as a level maker runs it: its exit status and what it writes.
int run_tool(const std::string& arguments, const std::string& output_file) {
  // The redirection catches standard output but not standard error, so words that a test looks for
  // in the output file must be printed on the former.
  const std::string command = std::string(GAME_FOLDER) + "/pavolta-levels " + arguments + " > " + output_file;
  const int status = std::system(command.c_str());
  // std::system gives a wait status, from which the exit code has to be extracted. A program ended
  // by a signal has no exit code and yields -1, which matches neither 0 nor 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The casts matter where char is signed: a byte of 0x80 or more would otherwise spread ones over
// the higher bits. Bytes 00 00 02 80 give 512 + 128 = 640. Four bytes must exist from the given
// position on.
uint32_t big_endian(const std::string& bytes, std::size_t at) {
  return uint32_t((unsigned char)bytes[at]) << 24 | uint32_t((unsigned char)bytes[at + 1]) << 16 |
         uint32_t((unsigned char)bytes[at + 2]) << 8 | uint32_t((unsigned char)bytes[at + 3]);
}

using LevelToolProgram = GameTest;

// Compiling black.txt succeeds, because a brick that cannot be broken is a matter for check and
// not for the file format. An absent input gives 1 as well, for both commands.
TEST_F(LevelToolProgram, CheckExitsWith1OnlyForALevelThatCannotBeClearedOrIsRefused) {
  write_file("good.txt", "origin 16 32\ngrid\n.11\nend\n");
  write_file("black.txt", "origin 16 32\ngrid\n.11\nend\nbrick 0 200 100\n");
  write_file("bad.zor", "zorva\r\n");
  ASSERT_EQ(run_tool("compile good.txt good.zor", "out.txt"), 0);
  ASSERT_EQ(run_tool("compile black.txt black.zor", "out.txt"), 0);
  EXPECT_EQ(run_tool("check good.zor", "out.txt"), 0);
  EXPECT_EQ(run_tool("check black.zor", "out.txt"), 1);
  // Each run overwrites out.txt, so its text has to be read before the next run.
  EXPECT_NE(read_file("out.txt").find("impossible à casser"), std::string::npos);
  EXPECT_EQ(run_tool("check bad.zor", "out.txt"), 1);
  EXPECT_NE(read_file("out.txt").find("refusé"), std::string::npos);
  EXPECT_EQ(run_tool("check absent.zor", "out.txt"), 1);
  EXPECT_EQ(run_tool("compile absent.txt x.zor", "out.txt"), 1);
}

TEST_F(LevelToolProgram, DumpAndRenderWriteTextAndAPngOfTheScreensSize) {
  write_file("level.txt", "field 640 480\nbricks 32 16\ngrid\n.#\nend\n");
  ASSERT_EQ(run_tool("compile level.txt level.zor", "out.txt"), 0);
  ASSERT_EQ(run_tool("dump level.zor", "dumped.txt"), 0);
  EXPECT_NE(read_file("dumped.txt").find("grid\n.#\nend\n"), std::string::npos);
  ASSERT_EQ(run_tool("render level.zor level.png", "out.txt"), 0);
  const std::string png = read_file("level.png");
  // The signature takes 8 bytes and the header chunk 25 (length 4, type 4, data 13, checksum 4).
  // More than 33 bytes means that something follows them, and keeps the fixed positions below in
  // range.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // A chunk starts with its 4-byte length, so the first type is at 8 + 4 = 12, followed by the
  // width at 16 and the height at 20.
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(big_endian(png, 16), 640u);
  EXPECT_EQ(big_endian(png, 20), 464u);  // 640 x 480 with 16-high bricks opens 640 x 464
  // The closing chunk carries no data and takes 12 bytes, so its type starts 8 bytes before the
  // end, ahead of the checksum.
  EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

}  // namespace
