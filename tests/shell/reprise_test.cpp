// Continuing from the title screen: what "reprise.txt" holds against what the title offers and
// where C starts play; reaching a level raises the record, and the file is written only when the
// record changes. Real files in the test's own folder.
#include <algorithm>
#include <filesystem>

#include "tests/support/harness.h"

namespace {

const char* const RECORD_FILE = "reprise.txt";
constexpr int CONTINUE_LINE_Y = 130;

// A level with `bricks` breakable bricks, so a test can tell the levels apart.
LevelSpec level_of(int bricks) {
  LevelSpec level;
  for (int i = 0; i < bricks; ++i) level.bricks.push_back({1 + i % 6, 64 + 32 * i, 32});
  return level;
}

// A level the first launch clears: steel only.
LevelSpec cleared_at_launch() {
  LevelSpec level;
  level.bricks = {{INDESTRUCTIBLE_TYPE, 64, 32}};
  return level;
}

void write_levels(int count) {
  for (int n = 1; n <= count; ++n) write_file("nivo" + std::to_string(n) + ".zor", level_bytes(level_of(n)));
}

// Passes, one at a time, until play reaches this level (a bounded number of them).
bool play_until_level(int level_number) {
  for (int pass = 0; pass < 20 && game.level_number < level_number; ++pass)
    if (run_passes(1) != STILL_RUNNING) return false;
  return game.level_number == level_number;
}

std::vector<std::string> continue_lines() {
  std::vector<std::string> lines;
  for (const TextRecord& t : bench().texts)
    if (t.y == CONTINUE_LINE_Y) lines.push_back(t.text);
  return lines;
}

struct RecordCase {
  const char* name;
  bool file_present;
  std::string bytes;
  int continue_level;  // what the title offers and C starts; 0 = no line, C does nothing
};

class RecordFileTest : public GameTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(RecordFileTest, TheTitleOffersTheRecordedLevelAndCStartsThere) {
  const RecordCase& c = GetParam();
  write_levels(9);
  if (c.file_present) write_file(RECORD_FILE, c.bytes);
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  ASSERT_EQ(run_passes(3), STILL_RUNNING);  // title frames
  EXPECT_EQ(bench().boxes.size(), 1u) << "only the thanks box, whatever the file holds";
  const std::vector<std::string> lines = continue_lines();
  if (c.continue_level == 0) {
    EXPECT_TRUE(lines.empty()) << lines.front();
  } else {
    ASSERT_EQ(lines.size(), 3u) << "once a title frame";
    EXPECT_EQ(lines[0], " appuis sur C pour reprendre au nivo " + std::to_string(c.continue_level));
  }

  const std::size_t waits = bench().waits.size();
  bench().keys_held = {KEY_C};
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  if (c.continue_level == 0) {
    EXPECT_EQ(game.loop_entry, TITLE_LOOP) << "C alone does nothing without a level to continue from";
    EXPECT_EQ(bench().waits.size(), waits);
  } else {
    EXPECT_EQ(game.loop_entry, LOOP_HEAD);
    EXPECT_EQ(game.level_number, c.continue_level);
    EXPECT_EQ(game.level_file_name, "nivo" + std::to_string(c.continue_level) + ".zor");
    EXPECT_EQ(game.brick_count, c.continue_level) << "that level's file was loaded";
    EXPECT_EQ(std::vector<int>(bench().waits.begin() + waits, bench().waits.end()), std::vector<int>({200}));
    EXPECT_EQ(game.ball_held, 0);
    ASSERT_EQ(run_passes(1), STILL_RUNNING);
    EXPECT_EQ(game.ball_held, 1) << "play begins with the ball on the paddle";
  }
  if (c.file_present) {
    EXPECT_EQ(read_file(RECORD_FILE), c.bytes) << "reading never changes the file";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RecordFileTest,
    testing::Values(RecordCase{"Missing", false, "", 0}, RecordCase{"Empty", true, "", 0},
                    RecordCase{"Nine", true, "9", 9}, RecordCase{"NineWithLineEnd", true, "9\n", 9},
                    RecordCase{"NineWithCrLf", true, "9\r\n", 9}, RecordCase{"Zero", true, "0", 0},
                    RecordCase{"One", true, "1", 0}, RecordCase{"Letters", true, "abc", 0},
                    RecordCase{"TooLarge", true, "99999999999", 0}, RecordCase{"Negative", true, "-5", 0},
                    RecordCase{"LeadingBlank", true, " 5", 0}, RecordCase{"LevelWithoutAFile", true, "12", 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(RecordFileTest, SpaceStillStartsAtLevelOneWhenThereIsARecord) {
  write_levels(9);
  write_file(RECORD_FILE, "7");
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  bench().keys_held = {KEY_SPACE, KEY_C};
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.level_number, 1);
  EXPECT_EQ(game.brick_count, 1);
}

using RecordTest = GameTest;

TEST_F(RecordTest, ClearingALevelRaisesTheRecord) {
  start_playing({cleared_at_launch(), cleared_at_launch(), level_of(3)});
  EXPECT_FALSE(std::filesystem::exists(RECORD_FILE)) << "level 1 is no record";
  bench().button = 1;
  ASSERT_TRUE(play_until_level(2));
  EXPECT_EQ(read_file(RECORD_FILE), "2\n");
  ASSERT_TRUE(play_until_level(3));
  EXPECT_EQ(read_file(RECORD_FILE), "3\n");
}

TEST_F(RecordTest, TheLastLevelClearedLeavesTheRecordAtTheHighestLevelThatExists) {
  start_playing({cleared_at_launch(), cleared_at_launch()});
  bench().button = 1;
  EXPECT_EQ(run_passes(10), 0) << "the last-level message ends the game";
  EXPECT_EQ(game.level_file_name, "nivo3.zor");
  EXPECT_EQ(read_file(RECORD_FILE), "2\n");
}

TEST_F(RecordTest, TheFileIsNotWrittenWhenTheRecordWouldNotChange) {
  // A record written by hand, "04": rewriting it would make it "4\n".
  write_file(RECORD_FILE, "04");
  start_playing(
      {cleared_at_launch(), cleared_at_launch(), cleared_at_launch(), cleared_at_launch(), level_of(5), level_of(6)});
  bench().button = 1;
  for (int level = 2; level <= 4; ++level) {
    ASSERT_TRUE(play_until_level(level));
    EXPECT_EQ(read_file(RECORD_FILE), "04") << "level " << level << " is no higher than the record";
  }
  ASSERT_TRUE(play_until_level(5));
  EXPECT_EQ(read_file(RECORD_FILE), "5\n");
}

TEST_F(RecordTest, AReplacedRecordLeavesNothingOfTheOldFileBehind) {
  write_file(RECORD_FILE, "abcdefgh\nmore");
  start_playing({cleared_at_launch(), level_of(2)});
  bench().button = 1;
  ASSERT_TRUE(play_until_level(2));
  EXPECT_EQ(read_file(RECORD_FILE), "2\n");
}

// A write that fails midway, here on a disk that takes no byte more, stands for a game killed
// between emptying the file and writing it: the record is kept whole, and nothing is left beside
// it; the next level reached once the disk takes bytes again is written.
TEST_F(RecordTest, AWriteThatFailsMidwayLeavesTheOldRecordWhole) {
  write_file(RECORD_FILE, "2\n");
  start_playing({cleared_at_launch(), cleared_at_launch(), cleared_at_launch(), level_of(4)});
  bench().button = 1;
  ASSERT_TRUE(play_until_level(2));
  {
    FullDisk full(0);
    ASSERT_TRUE(play_until_level(3));
  }
  EXPECT_EQ(game.continue_record, 3);
  EXPECT_EQ(read_file(RECORD_FILE), "2\n") << "the record was lost";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"nivo1.zor", "nivo2.zor", "nivo3.zor", "nivo4.zor", RECORD_FILE, "vitesse.txt"}));
  ASSERT_TRUE(play_until_level(4));
  EXPECT_EQ(read_file(RECORD_FILE), "4\n");
}

}  // namespace
