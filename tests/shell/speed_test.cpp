// The ball-speed setting and "vitesse.txt": what start-up reads, what the keys write, and a file
// that cannot be opened. Real files in the test's own folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "shell/settings.h"
#include "tests/support/harness.h"

namespace {

// Checks how the speed setting travels between vitesse.txt, game.frame_delay and the screen. Each
// test prepares the file, or something that blocks it, before start-up runs, because start-up is
// what first loads the delay. It then compares the delay, the bytes on disk and the boxes, texts
// and waits that bench() recorded. The key tests go one step further and run a single pass of the
// main loop with the speed keys held.
const char* const SPEED_FILE_MESSAGE = "Le fichier Vitesse ne peut etre ouvert\n ";

using SpeedTest = GameTest;

// One state of the file before start-up. Missing and Empty both have empty bytes, so file_present
// is what tells them apart.
struct StoredSpeed {
  const char* name;
  std::string bytes;  // file content; "missing" leaves no file
  bool file_present;
  int frame_delay;
};

// GoogleTest finds this by argument lookup and prints the case's name in messages instead of a
// dump of the struct.
void PrintTo(const StoredSpeed& c, std::ostream* out) { *out << c.name; }

class SpeedFileTest : public GameTest, public testing::WithParamInterface<StoredSpeed> {};

TEST_P(SpeedFileTest, StartUpReadsTheFirstByteAsASignedValue) {
  write_file("nivo1.zor", level_bytes(LevelSpec{}));
  if (GetParam().file_present) write_file("vitesse.txt", GetParam().bytes);
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(game.frame_delay, GetParam().frame_delay);
  EXPECT_EQ(read_file("vitesse.txt"), GetParam().bytes) << "reading never changes the file";
  EXPECT_EQ(bench().boxes.size(), 1u) << "only the thanks box";
}

// The delay is the byte's value as a signed char, not a number spelled in text: "20" starts with
// the character '2', code 50, so the delay is 50. Bytes from 128 up come out negative: 200 - 256 =
// -56.
INSTANTIATE_TEST_SUITE_P(Files, SpeedFileTest,
                         testing::Values(StoredSpeed{"Missing", "", false, 0}, StoredSpeed{"Empty", "", true, 0},
                                         StoredSpeed{"Sixty", std::string(1, char(60)), true, 60},
                                         StoredSpeed{"TextTwenty", "20", true, 50},
                                         StoredSpeed{"HighByte", std::string(1, char(200)), true, -56},
                                         StoredSpeed{"Byte128", std::string(1, char(128)), true, -128}),
                         NameOfCase());

struct KeyPress {
  const char* name;
  std::string stored;  // the file before
  int key;
  int frame_delay;  // after one frame with the key held
  std::string stored_after;
};

void PrintTo(const KeyPress& c, std::ostream* out) { *out << c.name; }

class SpeedKeyTest : public GameTest, public testing::WithParamInterface<KeyPress> {};

TEST_P(SpeedKeyTest, OneFrameWithTheKeyChangesShowsStoresAndWaits) {
  write_file("vitesse.txt", GetParam().stored);
  start_playing({LevelSpec{}});
  // Counted after start_playing, so that waits[waits_before] is the first wait of the measured
  // pass.
  const std::size_t waits_before = bench().waits.size();
  bench().keys_held = {GetParam().key};
  // One pass only: a held key acts again on each pass, and a second one would move the delay
  // twice.
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.frame_delay, GetParam().frame_delay);
  EXPECT_EQ(read_file("vitesse.txt"), GetParam().stored_after);
  // Two new waits at least, so the first and the last checked below are different entries.
  ASSERT_GE(bench().waits.size(), waits_before + 2);
  EXPECT_EQ(bench().waits[waits_before], 100);
  EXPECT_EQ(bench().waits.back(), GetParam().frame_delay) << "then the frame delay";
  ASSERT_FALSE(bench().texts.empty());
  const TextRecord& shown = bench().texts.back();
  EXPECT_EQ(shown.text, "vitesse= " + std::to_string(GetParam().frame_delay));
  EXPECT_EQ(shown.x, 10);
  EXPECT_EQ(shown.y, 550);
  EXPECT_EQ(std::vector<int>({shown.red, shown.green, shown.blue}), std::vector<int>({150, 100, 200}));
}

// Page Up adds 1 and caps the result at 50, so 60 drops to 50; Page Down takes 1 away without that
// cap, so 60 gives 59, and it stops at 0. Only the first byte is rewritten: in "20", '2' (50)
// becomes '1' (49) and the '0' stays. Byte 251 reads as -5, goes up to -4 and is stored as 252.
INSTANTIATE_TEST_SUITE_P(
    Keys, SpeedKeyTest,
    testing::Values(KeyPress{"UpFromTwelve", std::string(1, char(11)), KEY_PAGE_UP, 12, std::string(1, char(12))},
                    KeyPress{"UpAtFiftyStays", std::string(1, char(50)), KEY_PAGE_UP, 50, std::string(1, char(50))},
                    KeyPress{"DownAtZeroStays", "", KEY_PAGE_DOWN, 0, std::string(1, char(0))},
                    KeyPress{"UpFromSixty", std::string(1, char(60)), KEY_PAGE_UP, 50, std::string(1, char(50))},
                    KeyPress{"DownFromSixty", std::string(1, char(60)), KEY_PAGE_DOWN, 59, std::string(1, char(59))},
                    KeyPress{"DownKeepsTheSecondByte", "20", KEY_PAGE_DOWN, 49, "10"},
                    KeyPress{"UpFromNegative", std::string(1, char(251)), KEY_PAGE_UP, -4, std::string(1, char(252))}),
    NameOfCase());

// The delay ends at 20 whichever key runs first, so the texts decide: 21 then 20 means up came
// first, while the other order would show 19. The keys are listed down first, so the list's order
// does not produce the result.
TEST_F(SpeedTest, BothKeysInOneFrameRunUpFirst) {
  write_file("vitesse.txt", std::string(1, char(20)));
  start_playing({LevelSpec{}});
  bench().keys_held = {KEY_PAGE_DOWN, KEY_PAGE_UP};
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.frame_delay, 20);
  ASSERT_GE(bench().texts.size(), 2u);
  EXPECT_EQ(bench().texts[bench().texts.size() - 2].text, "vitesse= 21");
  EXPECT_EQ(bench().texts.back().text, "vitesse= 20");
}

TEST_F(SpeedTest, AMissingFileIsCreatedEmpty) {
  write_file("nivo1.zor", level_bytes(LevelSpec{}));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  struct stat info;
  // Asks stat because read_file returns an empty string for a missing file as well as for an empty
  // one.
  ASSERT_EQ(stat("vitesse.txt", &info), 0);
  EXPECT_EQ(info.st_size, 0);
}

// A folder entry that no file can be opened as: what a player meets in a read-only folder.
TEST_F(SpeedTest, AFileThatCannotBeOpenedIsReportedAndPlayGoesOnAtFullSpeed) {
  write_file("nivo1.zor", level_bytes(LevelSpec{}));
  // A folder of that name cannot be opened for writing even by root, so this test needs no change
  // of user.
  ASSERT_EQ(mkdir("vitesse.txt", 0755), 0);
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  ASSERT_EQ(bench().boxes.size(), 2u);
  EXPECT_EQ(bench().boxes[0].title, " AIE !!");
  EXPECT_EQ(bench().boxes[0].text, SPEED_FILE_MESSAGE);
  EXPECT_EQ(bench().boxes[1].title, "yeeeeeha !");
  EXPECT_EQ(game.frame_delay, 0);

  // A value other than the 0 already in place, so the last check proves that a failed read sets
  // the delay to 0.
  game.frame_delay = 30;
  write_frame_delay();  // fails without a word
  EXPECT_EQ(bench().boxes.size(), 2u);
  read_frame_delay();  // every later read says it again
  ASSERT_EQ(bench().boxes.size(), 3u);
  EXPECT_EQ(bench().boxes[2].text, SPEED_FILE_MESSAGE);
  EXPECT_EQ(game.frame_delay, 0);
}

TEST_F(SpeedTest, AReadOnlyFolderWithoutTheFileIsReported) {
  write_file("nivo1.zor", level_bytes(LevelSpec{}));
  // Without write permission no new file can be made here, which is why the level is written
  // first.
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  // The block runs in a child process, so giving up root there leaves the test process as it was.
  // Only the exit status comes back, so all the conditions are folded into it.
  EXPECT_EXIT(
      {
        play_as_an_ordinary_player();
        const int status = run_start_up();
        const bool told = !bench().boxes.empty() && bench().boxes[0].text == SPEED_FILE_MESSAGE;
        std::exit(status == STILL_RUNNING && told && !std::filesystem::exists("vitesse.txt") ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  // Write permission must return before TearDown, which has to delete the level from this folder.
  chmod(folder.c_str(), 0755);
}

}  // namespace
