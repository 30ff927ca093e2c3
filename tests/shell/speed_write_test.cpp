// Storing the speed setting when the disk is full: the file cannot grow, so a first byte cannot be
// written, while a byte rewritten in place still can. The file-size limit of the test's own
// process plays the full disk.
#include "shell/settings.h"
#include "tests/support/harness.h"

namespace {

const char* const SPEED_FILE_MESSAGE = "Le fichier Vitesse ne peut etre ouvert\n ";

class SpeedWriteTest : public GameTest {
 protected:
  std::vector<BoxRecord> speed_boxes() const {
    std::vector<BoxRecord> found;
    for (const BoxRecord& box : bench().boxes)
      if (box.title == " AIE !!") found.push_back(box);
    return found;
  }
  void hold_page_up(int frames) {
    bench().keys_held = {KEY_PAGE_UP};
    ASSERT_EQ(run_passes(frames), STILL_RUNNING);
    bench().keys_held = {};
  }
};

TEST_F(SpeedWriteTest, AFailedWriteIsReportedOnceAndTheSettingStaysInPlayUntilTheFileTakesIt) {
  write_file("vitesse.txt", "");
  start_playing({LevelSpec{}});
  ASSERT_EQ(game.frame_delay, 0);
  {
    FullDisk full(0);
    hold_page_up(3);
    EXPECT_EQ(game.frame_delay, 3);
    EXPECT_EQ(speed_boxes().size(), 1u) << "one box for the run, not one per key press";
    if (!speed_boxes().empty()) {
      EXPECT_EQ(speed_boxes()[0].text, SPEED_FILE_MESSAGE);
    }

    // A lost ball and the end of a slow mode read the file again: the setting survives both.
    read_frame_delay();
    EXPECT_EQ(game.frame_delay, 3);
    game.frame_delay = 50;
    read_frame_delay();
    EXPECT_EQ(game.frame_delay, 3);
    hold_page_up(1);
    EXPECT_EQ(game.frame_delay, 4);
    EXPECT_EQ(speed_boxes().size(), 1u);
    EXPECT_EQ(read_file("vitesse.txt"), "");
  }
  // Room again: the next read stores the setting, and later reads give it back from the file.
  read_frame_delay();
  EXPECT_EQ(game.frame_delay, 4);
  EXPECT_EQ(read_file("vitesse.txt"), std::string(1, char(4)));
  game.frame_delay = 50;
  read_frame_delay();
  EXPECT_EQ(game.frame_delay, 4);
  EXPECT_EQ(speed_boxes().size(), 1u);
}

TEST_F(SpeedWriteTest, AByteRewrittenInPlaceOnAFullDiskIsStoredWithoutAWord) {
  write_file("vitesse.txt", std::string(1, char(20)) + "x");
  start_playing({LevelSpec{}});
  {
    FullDisk full(2);
    hold_page_up(1);
    EXPECT_EQ(game.frame_delay, 21);
    EXPECT_EQ(read_file("vitesse.txt"), std::string(1, char(21)) + "x");
    game.frame_delay = 50;
    read_frame_delay();
    EXPECT_EQ(game.frame_delay, 21);
  }
  EXPECT_TRUE(speed_boxes().empty());
}

}  // namespace
