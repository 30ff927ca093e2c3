// The level tool's check: it plays the level with the scripted player to find levels that can
// never be cleared, groups overlapping bricks into one line each, and decodes the backdrop with
// the game's own decoder.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "platform/input/input_front.h"
#include "platform/platform.h"
#include "platform/software/software.h"
#include "shell/files/game_files.h"
#include "tests/level/fixtures.h"
#include "tests/support/harness.h"
#include "tools/levels/level_tool.h"
#include "tools/player/scripted_player.h"

namespace {

LevelDescription compiled_level(const std::string& text) {
  LevelDescription level;
  std::string error;
  EXPECT_TRUE(compile_text(text, level, error)) << error;
  return level;
}

int lines_starting(const CheckReport& report, const std::string& start) {
  int count = 0;
  for (const std::string& line : report.findings) count += line.rfind(start, 0) == 0;
  return count;
}

std::string line_starting(const CheckReport& report, const std::string& start) {
  for (const std::string& line : report.findings)
    if (line.rfind(start, 0) == 0) return line;
  return "";
}

// A short stall bound keeps the levels that cannot be cleared quick to test; a clearable level
// gets the bound the tool uses.
constexpr int TEST_STALL_LIMIT = 3000;

struct PlayCase {
  const char* name;
  std::string text;
  bool cleared;
};

void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.name; }

std::vector<PlayCase> play_cases() {
  return {
      {"two_bricks_in_the_open", "origin 16 32\ngrid\n.11\nend\n", true},
      {"a_brick_far_left_of_the_field", "origin 16 32\ngrid\n.11\nend\nbrick 1 -500 100\n", false},
      {"a_brick_walled_in_by_steel", "origin 352 96\ngrid\n###\n#1#\n###\nend\n", false},
  };
}

class CheckPlayTest : public GameTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(CheckPlayTest, ReportsTheFramesOrThatTheLevelWasNotCleared) {
  const LevelDescription level = compiled_level(GetParam().text);
  CheckReport report = check_level(level, "nivo1.zor");
  ASSERT_FALSE(report.cannot_be_cleared) << "the quick findings already know";
  check_by_playing(level, report, CHECK_FRAME_LIMIT, GetParam().cleared ? CHECK_STALL_LIMIT : TEST_STALL_LIMIT);
  EXPECT_EQ(report.cannot_be_cleared, !GetParam().cleared);
  EXPECT_EQ(lines_starting(report, "play: cleared in "), GetParam().cleared ? 1 : 0);
  EXPECT_EQ(lines_starting(report, "not cleared: "), GetParam().cleared ? 0 : 1);
  // The play is reported last, after the quick findings.
  EXPECT_TRUE(report.findings.back().rfind(GetParam().cleared ? "play: " : "not cleared: ", 0) == 0)
      << report.findings.back();
}

INSTANTIATE_TEST_SUITE_P(EachLevel, CheckPlayTest, testing::ValuesIn(play_cases()),
                         [](const testing::TestParamInfo<PlayCase>& info) { return info.param.name; });

TEST(LevelCheck, OverlappingBricksMakeOneLinePerGroup) {
  std::string stacked;
  for (int i = 0; i < 925; ++i) stacked += "brick 1 0 0\n";
  const CheckReport report = check_level(compiled_level(stacked), "nivo1.zor");
  EXPECT_EQ(lines_starting(report, "overlap: "), 1);
  EXPECT_NE(line_starting(report, "overlap: ").find("a group of 925 bricks"), std::string::npos);
  EXPECT_NE(line_starting(report, "overlap: ").find(" and 920 more"), std::string::npos);
  EXPECT_LT(report.findings.size(), 20u);

  // Two stacks apart from each other, and a chain where each brick meets only the next.
  const CheckReport apart =
      check_level(compiled_level("brick 1 100 100\nbrick 2 100 100\nbrick 3 400 100\nbrick 4 400 100\n"
                                 "brick 5 400 300\nbrick 5 420 300\nbrick 5 440 300\nbrick 6 700 400\n"),
                  "nivo1.zor");
  EXPECT_EQ(lines_starting(apart, "overlap: "), 3);
  EXPECT_NE(line_starting(apart, "overlap: a group of 3 bricks"), "");
}

class BackdropCheckTest : public GameTest {};

TEST_F(BackdropCheckTest, ABackdropTheGameCannotDecodeIsReported) {
  const std::string good = bmp_bytes(solid(64, 32, 0x203040));
  write_file("good.bmp", good);
  write_file("cut.bmp", good.substr(0, 60));
  write_file("text.jpg", "this is not a picture");
  for (const char* name : {"cut.bmp", "text.jpg"}) {
    const CheckReport report =
        check_level(compiled_level(std::string("backdrop ") + name + "\nbrick 1 100 100\n"), "nivo1.zor");
    EXPECT_EQ(line_starting(report, "unreadable backdrop: the game cannot decode " + std::string(name)).empty(), false)
        << name;
    EXPECT_FALSE(report.cannot_be_cleared);
  }
  const CheckReport report = check_level(compiled_level("backdrop good.bmp\nbrick 1 100 100\n"), "nivo1.zor");
  EXPECT_EQ(lines_starting(report, "unreadable backdrop"), 0);
  EXPECT_EQ(line_starting(report, "backdrop: "), "backdrop: good.bmp, 64 x 32 drawn from the top-left corner");
  const CheckReport absent = check_level(compiled_level("backdrop gone.bmp\nbrick 1 100 100\n"), "nivo1.zor");
  EXPECT_EQ(lines_starting(absent, "missing backdrop: gone.bmp"), 1);
}

// The check draws no frame and copies none, and finds the frames that playing the same level with
// every frame drawn takes; that play's flips copy only what changed.
using CheckDrawingTest = GameTest;

TEST_F(CheckDrawingTest, ThePlayDrawsNothingAndTakesTheFramesOfAPlayDrawingEveryFrame) {
  LevelDescription level = compiled_level("origin 16 32\ngrid\n.11\nend\n");
  CheckReport report;
  const ComposeCounts before = compose_counts();
  check_by_playing(level, report);
  const ComposeCounts after = compose_counts();
  EXPECT_EQ(after.pixels_composed, before.pixels_composed);
  EXPECT_EQ(after.pixels_copied_for_shown, before.pixels_copied_for_shown);
  ASSERT_EQ(lines_starting(report, "play: cleared in "), 1) << report.findings.back();

  write_file("nivo1.zor", write_level(level));
  headless_reset();
  reset_game_state();
  ASSERT_TRUE(start_game_from_title());
  const PlayOutcome drawn = play_levels(1, CHECK_FRAME_LIMIT, CHECK_STALL_LIMIT);
  ASSERT_TRUE(drawn.ended);
  EXPECT_GT(compose_counts().pixels_composed, after.pixels_composed);
  // Even drawing every frame, a flip copies only what changed to keep the frame it shows.
  const long long screen = (long long)platform_screen_width() * platform_screen_height();
  EXPECT_LT(compose_counts().pixels_copied_for_shown - after.pixels_copied_for_shown, drawn.frames * screen / 8);
  EXPECT_EQ(report.findings.back().rfind("play: cleared in " + std::to_string(drawn.frames) + " frames (about ", 0), 0u)
      << report.findings.back() << " / " << drawn.frames << " frames with every frame drawn";
}

// A check that takes a while says how far it has got, on one line rewritten in place, and wipes
// that line before the findings; one that ends sooner says nothing.
TEST(LevelCheck, ALongCheckSaysHowFarThePlayHasGot) {
  const LevelDescription walled = compiled_level("origin 352 96\ngrid\n###\n#1#\n###\nend\n");
  for (const int after_ms : {0, 3600 * 1000}) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    CheckReport report;
    check_by_playing(walled, report, CHECK_FRAME_LIMIT, TEST_STALL_LIMIT, {out, "walled.zor: ", after_ms});
    std::string said(std::size_t(std::ftell(out)), '\0');
    std::rewind(out);
    ASSERT_EQ(std::fread(said.data(), 1, said.size(), out), said.size());
    std::fclose(out);
    ASSERT_TRUE(report.cannot_be_cleared);
    if (after_ms > 0) {
      EXPECT_EQ(said, "");
      continue;
    }
    EXPECT_EQ(said.rfind("\rwalled.zor: playing: 1000 frames (about 1 min of play), 1 breakable bricks left\033[K", 0),
              0u)
        << said;
    EXPECT_EQ(said.substr(said.size() - 4), "\r\033[K");
    EXPECT_EQ(said.find('\n'), std::string::npos);
  }
}

// A level of the player's that names a backdrop of the game's own: the tool finds it where the
// game does, beside the level first, then among the game's.
TEST_F(BackdropCheckTest, ABackdropIsLookedUpAsTheGameLooksItUp) {
  const std::string bundled = folder + "/bundled/";
  std::filesystem::create_directories(bundled);
  std::filesystem::create_directories("players");
  write_file(bundled + "fond1.bmp", bmp_bytes(solid(64, 32, 0x203040)));
  const LevelDescription level = compiled_level("backdrop fond1.bmp\nbrick 1 100 100\n");
  const CheckReport report = check_level(level, "players/nivo17.zor", bundled);
  EXPECT_EQ(lines_starting(report, "missing backdrop"), 0);
  EXPECT_EQ(line_starting(report, "backdrop: "),
            "backdrop: " + bundled + "fond1.bmp (the game's own), 64 x 32 drawn from the top-left corner");
  EXPECT_EQ(backdrop_file_path("players/nivo17.zor", "fond1.bmp"), "players/fond1.bmp")
      << "the game without a bundled set looks only beside the level";
  game.bundled_folder = bundled;
  EXPECT_EQ(backdrop_file_path("players/nivo17.zor", "fond1.bmp"), bundled + "fond1.bmp");

  write_file("players/fond1.bmp", bmp_bytes(solid(32, 16, 0x102030)));
  EXPECT_EQ(line_starting(check_level(level, "players/nivo17.zor", bundled), "backdrop: "),
            "backdrop: fond1.bmp, 32 x 16 drawn from the top-left corner")
      << "the level's own comes first";
  EXPECT_EQ(lines_starting(check_level(level, "elsewhere/nivo17.zor", ""), "missing backdrop: fond1.bmp"), 1);
}

using RenderTest = GameTest;

int lit_pixels(const RgbImage& image, int left, int top, int width, int height) {
  int lit = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) lit += image.pixels[std::size_t(y) * image.width + x] != 0;
  return lit;
}

// The picture is the game's own first frame of play, pixel for pixel: bricks, the backdrop found
// among the game's own, stars, atoms, and the ball resting on the paddle under the centred pointer.
TEST_F(RenderTest, TheFirstFrameOfPlayWithThePaddleAndTheRestingBall) {
  const std::string bundled = folder + "/bundled/";
  std::filesystem::create_directories(bundled);
  write_file(bundled + "fond1.bmp", bmp_bytes(solid(640, 100, 0x203040)));
  const LevelDescription level =
      compiled_level("field 640 480\nbricks 32 16\nbackdrop fond1.bmp\nbrick 1 100 200\nbrick 9 300 200\n");
  std::string trouble;
  const RgbImage image = render_level(level, "nivo1.zor", bundled, trouble);
  ASSERT_EQ(image.width, 640) << trouble;
  ASSERT_EQ(image.height, 464);

  LevelSpec spec;
  spec.field_width = 640;
  spec.field_height = 480;
  spec.bricks = {{1, 100, 200}, {9, 300, 200}};
  spec.backdrop = "fond1.bmp";  // the game takes no backdrop from outside the level's folder
  write_file("fond1.bmp", read_file(bundled + "fond1.bmp"));
  reset_game_state();
  start_playing({spec});
  input_front().pointer_x = 320;
  input_front().pointer_y = 232;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  const Surface& played = shown_frame();
  ASSERT_EQ(played.width, 640);
  ASSERT_EQ(played.height, 464);
  int differing = 0;
  for (std::size_t i = 0; i < played.pixels.size(); ++i) differing += image.pixels[i] != played.pixels[i];
  EXPECT_EQ(differing, 0) << "pixels unlike the game's first frame of play";

  // The paddle's top edge is 50 px above the field's bottom, the resting ball 24 px above it.
  EXPECT_EQ(game.paddle_y, 430);
  EXPECT_GE(lit_pixels(image, game.paddle_draw_x, game.paddle_y, 48, 16), 300) << "no paddle";
  EXPECT_GE(lit_pixels(image, game.ball_x, game.paddle_y - 24, 32, 24), 150) << "no resting ball";
  EXPECT_GE(lit_pixels(image, 0, 0, 640, 100), 60000) << "no backdrop";
  EXPECT_LT(lit_pixels(image, 0, 110, 640, 80), 2000) << "below the backdrop only stars and atoms are lit";
}

int run_tool(const std::string& arguments, const std::string& output_file, const std::string& environment = "") {
  const std::string command =
      environment + std::string(GAME_FOLDER) + "/pavolta-levels " + arguments + " > " + output_file;
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using CheckProgramTest = GameTest;

// A brick placed far outside the field: the quick findings come first, then the play.
TEST_F(CheckProgramTest, ALevelThePlayerCannotClearEndsWithStatus1AfterTheQuickFindings) {
  write_file("far.txt", "origin 16 32\ngrid\n.11\nend\nbrick 1 -500 100\n");
  ASSERT_EQ(run_tool("compile far.txt far.zor", "out.txt"), 0);
  EXPECT_EQ(run_tool("check far.zor", "out.txt"), 1);
  const std::string out = read_file("out.txt");
  const std::size_t outside = out.find("far.zor: hors du terrain : brique de la case 924 (type 1 en -500, 100)");
  const std::size_t not_cleared = out.find("far.zor: pas fini : ");
  ASSERT_NE(outside, std::string::npos) << out;
  ASSERT_NE(not_cleared, std::string::npos) << out;
  EXPECT_LT(outside, not_cleared);
}

// A temporary folder that is not there is no reason to stop: the play goes on in the system's.
TEST_F(CheckProgramTest, AMissingTemporaryFolderStillPlaysTheLevel) {
  write_file("open.txt", "origin 16 32\ngrid\n.11\nend\n");
  ASSERT_EQ(run_tool("compile open.txt open.zor", "out.txt"), 0);
  EXPECT_EQ(run_tool("check open.zor 2>&1", "out.txt", "TMPDIR=./no/such/folder "), 0);
  EXPECT_NE(read_file("out.txt").find("open.zor: partie : fini en "), std::string::npos) << read_file("out.txt");
}

// The README's example saved among the player's levels names fond1.jpg, which only the game's
// own folder holds: the tool finds it there, as the game does.
TEST_F(CheckProgramTest, TheReadmeExampleInThePlayersFolderGetsTheGamesOwnBackdrop) {
  const std::string players = folder + "/home/.local/share/pavolta/";
  std::filesystem::create_directories(players);
  write_file("example.txt",
             "field 800 600\nbricks 32 16\nbackdrop fond1.jpg\norigin 16 32\ngrid\n......111111111111......\n"
             "......2222222#222222....\nend\nbrick 3 100 300\n");
  ASSERT_EQ(run_tool("compile example.txt " + players + "nivo17.zor", "out.txt"), 0);
  EXPECT_EQ(run_tool("check " + players + "nivo17.zor", "out.txt"), 0);
  const std::string out = read_file("out.txt");
  EXPECT_EQ(out.find("fond manquant"), std::string::npos) << out;
  EXPECT_NE(out.find("fond : " + std::string(GAME_FOLDER) + "/fond1.jpg (un fond du jeu), 800 x 600"),
            std::string::npos)
      << out;
}

// A backdrop name leading out of the level's folder is refused by every tool in the game's own
// words, and the file it names is never shown; a path below the folder is a backdrop like any.
class BackdropOutsideTest : public CheckProgramTest, public testing::WithParamInterface<const char*> {};

TEST_P(BackdropOutsideTest, IsRefusedByCheckRenderCompilePackAndUnpackInTheGamesWords) {
  std::filesystem::create_directories("set/pics");
  write_file("secret", bmp_bytes(solid(64, 32, 0x203040)));  // a picture, so nothing but the name refuses it
  std::string name = GetParam();
  if (name[0] == '/') name = folder + name;
  const std::string refusal = backdrop_name_refusal(name);
  ASSERT_NE(refusal.find("le fond " + name + " n'est pas dans le dossier du niveau"), std::string::npos) << refusal;
  LevelSpec spec;
  spec.backdrop = name;
  write_file("set/nivo1.zor", level_bytes(spec));

  EXPECT_EQ(run_tool("check set/nivo1.zor", "out.txt"), 1);
  EXPECT_EQ(read_file("out.txt"), "set/nivo1.zor: refusé : " + refusal + "\n");
  EXPECT_EQ(run_tool("render set/nivo1.zor shot.png 2>out.txt", "/dev/null"), 1);
  EXPECT_EQ(read_file("out.txt"), "set/nivo1.zor: " + refusal + "\n");
  EXPECT_FALSE(std::filesystem::exists("shot.png"));
  write_file("nivo1.txt", "backdrop " + name + "\ngrid\n1\nend\n");
  EXPECT_EQ(run_tool("compile nivo1.txt nivo1.zor 2>out.txt", "/dev/null"), 1);
  EXPECT_EQ(read_file("out.txt"), "nivo1.txt: ligne 1 : " + refusal + "\n");
  EXPECT_EQ(run_tool("pack set set.zip 2>out.txt", "/dev/null"), 1);
  EXPECT_EQ(read_file("out.txt"), "set: nivo1.zor: " + refusal + "\n");
  write_file("set.zip", pack_set({{"nivo1.zor", level_bytes(spec)}}));
  EXPECT_EQ(run_tool("unpack set.zip unpacked 2>out.txt", "/dev/null"), 1);
  EXPECT_EQ(read_file("out.txt"), "set.zip: nivo1.zor: " + refusal + "\n");
  EXPECT_FALSE(std::filesystem::exists("unpacked"));
  EXPECT_EQ(find_backdrop("set/nivo1.zor", name, folder + "/"), "") << "the game looks nowhere for it";
}

const char* const OUTSIDE_CASE_NAMES[] = {"AboveTheLevel", "Absolute", "ThroughASubfolder", "ASubfoldersParent"};

INSTANTIATE_TEST_SUITE_P(Names, BackdropOutsideTest,
                         testing::Values("../secret", "/secret", "pics/../../secret", "pics/.."),
                         [](const auto& info) { return std::string(OUTSIDE_CASE_NAMES[info.index]); });

TEST_F(CheckProgramTest, ABackdropBelowTheLevelsFolderIsShownAndAFifoIsRefused) {
  std::filesystem::create_directories("set/pics");
  write_file("set/pics/fond.bmp", bmp_bytes(solid(64, 32, 0x203040)));
  LevelSpec spec;
  spec.backdrop = "pics/fond.bmp";
  write_file("set/nivo1.zor", level_bytes(spec));
  EXPECT_EQ(run_tool("check set/nivo1.zor", "out.txt"), 0);
  EXPECT_NE(read_file("out.txt").find("set/nivo1.zor: fond : pics/fond.bmp, 64 x 32"), std::string::npos)
      << read_file("out.txt");

  ASSERT_EQ(mkfifo("set/pics/tube.bmp", 0600), 0);
  spec.backdrop = "pics/tube.bmp";
  write_file("set/nivo1.zor", level_bytes(spec));
  EXPECT_EQ(run_tool("check set/nivo1.zor", "out.txt"), 0) << "a backdrop that is not shown does not stop a level";
  EXPECT_NE(read_file("out.txt").find("set/nivo1.zor: fond refusé : " + backdrop_kind_refusal("pics/tube.bmp")),
            std::string::npos)
      << read_file("out.txt");
}

// Names and texts from a level or its source reach the terminal without their control bytes: the
// backdrop name check reports, and what compile quotes of a bad line.
TEST_F(CheckProgramTest, NamesFromTheFileReachTheTerminalWithoutControlBytes) {
  LevelSpec spec;
  spec.backdrop = "fond\x1b]0;pris\x07\xE9.bmp";
  write_file("nivo1.zor", level_bytes(spec));
  EXPECT_EQ(run_tool("check nivo1.zor", "out.txt"), 0);
  const std::string out = read_file("out.txt");
  EXPECT_NE(out.find("nivo1.zor: fond manquant : fond?]0;pris??.bmp n'est ni"), std::string::npos) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos);

  write_file("nivo1.txt", "fi\x1b[2Jeld\x9b 640 480\n");
  EXPECT_EQ(run_tool("compile nivo1.txt nivo1.zor 2>out.txt", "/dev/null"), 1);
  const std::string said = read_file("out.txt");
  EXPECT_NE(said.find("nivo1.txt: ligne 1 : mot inconnu « fi?[2Jeld? »"), std::string::npos) << said;
  EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
  EXPECT_EQ(said.find('\x9b'), std::string::npos) << said;
}

}  // namespace
