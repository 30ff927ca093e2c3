// Every bundled level can be cleared: a scripted player that keeps the paddle under the ball,
// with the game's random draws fixed by the bench, clears each one within a bounded number of
// frames. A level that fails here cannot be finished by a player either.
#include <filesystem>

#include "tests/play_core/play_fixture.h"
#include "tools/player/scripted_player.h"

namespace {

constexpr int FRAME_LIMIT = 200000;
// A level where this many frames pass without a brick going is stuck (the ball caught in a loop).
constexpr int STALL_LIMIT = 30000;

int bundled_level_count() {
  int count = 0;
  while (
      std::filesystem::exists(std::filesystem::path(BUNDLED_LEVEL_DIR) / ("nivo" + std::to_string(count + 1) + ".zor")))
    ++count;
  return count;
}

using PlayerTest = GameTest;

// The player itself, on levels made here: if it could not clear these, a failure on a bundled
// level would say nothing about that level.
TEST_F(PlayerTest, ClearsSmallLevelsOfEveryKindOfBrick) {
  LevelSpec level;
  for (int i = 0; i < 20; ++i) {
    const int type = 1 + i % 11;
    level.bricks.push_back({type == INDESTRUCTIBLE_TYPE ? 8 : type, 64 + 32 * (i % 20), 96 + 16 * (i / 10)});
  }
  level.bricks.push_back({INDESTRUCTIBLE_TYPE, 384, 240});
  LevelSpec crowded;
  for (int i = 0; i < 120; ++i) crowded.bricks.push_back({1 + i % 6, 32 + 32 * (i % 22), 64 + 16 * (i / 22)});
  write_file("nivo1.zor", level_bytes(level));
  write_file("nivo2.zor", level_bytes(crowded));
  ASSERT_TRUE(start_game_from_title());
  PlayOutcome first = play_levels(1, FRAME_LIMIT);
  ASSERT_EQ(first.levels_cleared, 1) << "after " << first.frames << " frames";
  PlayOutcome second = play_levels(1, FRAME_LIMIT);
  EXPECT_TRUE(second.ended);
  EXPECT_EQ(second.last_box, "c'etait le dernier nivo !!");
  EXPECT_LT(first.frames + second.frames, FRAME_LIMIT);
}

// One case per bundled level found in the game's folder when the tests are listed.
std::vector<int> bundled_level_numbers() {
  std::vector<int> numbers(bundled_level_count());
  for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = int(i) + 1;
  return numbers;
}

class BundledLevelTest : public GameTest, public testing::WithParamInterface<int> {};
// A build without its levels has no cases.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BundledLevelTest);

TEST_P(BundledLevelTest, CanBeCleared) {
  const int n = GetParam();
  // Each level alone, as the only level of the game: clearing it ends the game.
  install_levels(BUNDLED_LEVEL_DIR, n, 1);
  ASSERT_TRUE(start_game_from_title());
  const PlayOutcome outcome = play_levels(1, FRAME_LIMIT, STALL_LIMIT);
  // A ball that has not come back to the paddle for so long is caught between indestructible
  // bricks on a closed path: nothing the player does can free it.
  const std::string trapped = outcome.frames_since_paddle >= STALL_LIMIT ? ", caught away from the paddle" : "";
  const std::string stalled =
      outcome.stalled ? " (no brick removed in the last " + std::to_string(STALL_LIMIT) + ")" : "";
  EXPECT_TRUE(outcome.ended) << "not cleared in " << outcome.frames << " frames" << stalled << "; "
                             << game.remaining_bricks - game.indestructible_count << " breakable bricks left, "
                             << outcome.balls_lost << " balls lost; ball at (" << game.ball_x << ", " << game.ball_y
                             << ") with steps (" << game.ball_dx << ", " << game.ball_dy << ")" << trapped;
  if (!outcome.ended) return;
  EXPECT_EQ(outcome.last_box, "c'etait le dernier nivo !!");
  std::printf("nivo%d.zor: cleared in %d frames, %d balls lost\n", n, outcome.frames, outcome.balls_lost);
}

INSTANTIATE_TEST_SUITE_P(EachLevel, BundledLevelTest, testing::ValuesIn(bundled_level_numbers()),
                         [](const testing::TestParamInfo<int>& info) { return "Nivo" + std::to_string(info.param); });

}  // namespace
