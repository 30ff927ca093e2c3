// A replay stopped at a frame, and a frame kept whole out of it: the kept frame is the very one
// whose digest a replay of every frame prints for that number, and a stopped replay has shown
// exactly the frames before it, with the same digests.
#include <unistd.h>

#include <string>

#include "platform/software/software.h"
#include "tests/support/harness.h"
#include "tools/replay/replay_run.h"

namespace {

const std::string KEPT = KEPT_RECORDINGS_DIR;
// The kept recordings are of the first format: they find their levels in the game's folder.
class StoppedReplay : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_EQ(chdir(BUNDLED_LEVEL_DIR), 0);
  }
};

TEST_F(StoppedReplay, TheKeptFrameIsTheOneItsNumberNamesAndAStopShowsNoFurther) {
  for (const char* name : {"window-nivo1.pavrec", "nivo1-lost-ball.pavrec"}) {
    const std::string bytes = read_file(KEPT + "/" + name);
    const ReplayReport whole = replay_recording(bytes, 1);
    ASSERT_FALSE(whole.refused) << name << ": " << whole.message;
    ASSERT_GT(whole.frames, 300) << name;
    for (const long long keep : {1LL, 2LL, 150LL, whole.frames / 2, whole.frames - 1, whole.frames}) {
      ReplayStops stops;
      stops.keep = keep;
      stops.until = keep + 7 <= whole.frames ? keep + 7 : 0;
      const ReplayReport part = replay_recording(bytes, 1, stops);
      ASSERT_FALSE(part.kept_frame.pixels.empty()) << name << " frame " << keep;
      EXPECT_EQ(surface_digest(part.kept_frame), whole.digests[std::size_t(keep - 1)]) << name << " frame " << keep;
      if (stops.until == 0) continue;
      EXPECT_EQ(part.frames, stops.until) << name;
      EXPECT_EQ(part.ending, "stopped at frame " + std::to_string(stops.until));
      ASSERT_EQ(part.digests.size(), std::size_t(stops.until));
      for (std::size_t i = 0; i < part.digests.size(); ++i) EXPECT_EQ(part.digests[i], whole.digests[i]) << i;
    }
  }
}

TEST_F(StoppedReplay, AFramePastTheEndIsNotKept) {
  const std::string bytes = read_file(KEPT + "/nivo1-cleared.pavrec");
  ReplayStops stops;
  stops.keep = 100000000;
  const ReplayReport report = replay_recording(bytes, 0, stops);
  EXPECT_TRUE(report.kept_frame.pixels.empty());
  EXPECT_FALSE(report.refused) << report.message;
  EXPECT_EQ(report.ending.find("stopped"), std::string::npos);
}

}  // namespace
