// The sound switch: M silences every sound at once and brings them back, on the press, on the
// title screen and in play; the choice is kept in son.txt, so the next run starts as it was left.
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/platform.h"
#include "tests/support/harness.h"

namespace {

using SoundSwitchTest = GameTest;

LevelSpec one_brick_level() {
  LevelSpec level;
  level.bricks = {{1, 64, 32}};
  return level;
}

// Title passes with these keys; the title ball bounces (sound 12) every few dozen frames.
std::size_t sounds_over_title_passes(int passes, std::vector<int> keys = {}) {
  const std::size_t before = bench().sounds.size();
  bench().keys_held = keys;
  EXPECT_EQ(run_passes(passes), STILL_RUNNING);
  bench().keys_held = {};
  return bench().sounds.size() - before;
}

TEST_F(SoundSwitchTest, MOnTheTitleSilencesEverythingAtOnceAndAgainBringsItBack) {
  write_file("nivo1.zor", level_bytes(one_brick_level()));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_FALSE(file_exists("son.txt")) << "nothing is written before the switch is used";
  EXPECT_GT(sounds_over_title_passes(300), 0u) << "the reference: the title ball is heard";

  EXPECT_EQ(sounds_over_title_passes(40, {KEY_M}), 0u) << "held for many frames: one switch, off";
  EXPECT_EQ(bench().sound_stops, 1) << "what was playing stops";
  EXPECT_EQ(read_file("son.txt"), "0\n");
  EXPECT_EQ(sounds_over_title_passes(300), 0u);

  EXPECT_GT(sounds_over_title_passes(300, {KEY_M}), 0u) << "pressed again: on";
  EXPECT_EQ(bench().sound_stops, 1);
  EXPECT_EQ(read_file("son.txt"), "1\n");
}

// On a full disk the switch still acts for this run, and the file keeps the last choice kept
// whole: never emptied, never left half-written.
TEST_F(SoundSwitchTest, AChoiceTheDiskCannotTakeLeavesTheLastOneKept) {
  write_file("nivo1.zor", level_bytes(one_brick_level()));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(sounds_over_title_passes(2, {KEY_M}), 0u);
  sounds_over_title_passes(1);  // M let go
  ASSERT_EQ(read_file("son.txt"), "0\n");
  {
    FullDisk full(1);
    EXPECT_GT(sounds_over_title_passes(300, {KEY_M}), 0u) << "on for this run";
  }
  EXPECT_EQ(game.sound_off, 0);
  EXPECT_EQ(read_file("son.txt"), "0\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 3)
      << "nothing but the level, the speed file and son.txt is left";
}

TEST_F(SoundSwitchTest, MInPlayKeepsThePaddleSilentAndTheNextRunStartsSilent) {
  write_file("nivo1.zor", level_bytes(one_brick_level()));
  start_playing({one_brick_level()});
  bench().keys_held = {KEY_M};
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.sound_off, 1);
  EXPECT_EQ(read_file("son.txt"), "0\n");
  bench().keys_held = {};
  bench().button = 1;
  const std::size_t before = bench().sounds.size();
  ASSERT_EQ(run_passes(2000), STILL_RUNNING);  // the ball bounces and is lost, over and over
  EXPECT_EQ(bench().sounds.size(), before);

  // The next run.
  headless_reset();
  reset_game_state();
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(game.sound_off, 1);
  EXPECT_EQ(sounds_over_title_passes(300), 0u);
}

struct SettingCase {
  std::string name;
  std::string content;
  int sound_off;
};

class SoundSetting : public SoundSwitchTest, public testing::WithParamInterface<SettingCase> {};

TEST_P(SoundSetting, OnlyALineZeroStartsSilent) {
  write_file("nivo1.zor", level_bytes(one_brick_level()));
  write_file("son.txt", GetParam().content);
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(game.sound_off, GetParam().sound_off);
  EXPECT_EQ(read_file("son.txt"), GetParam().content) << "reading never rewrites it";
}

INSTANTIATE_TEST_SUITE_P(EachFile, SoundSetting,
                         testing::Values(SettingCase{"zero line", "0\n", 1}, SettingCase{"zero alone", "0", 1},
                                         SettingCase{"zero with cr lf", "0\r\n", 1}, SettingCase{"one", "1\n", 0},
                                         SettingCase{"empty", "", 0}, SettingCase{"zero zero", "00\n", 0},
                                         SettingCase{"binary", std::string("\0\xff", 2), 0}),
                         NameOfCase());

}  // namespace
