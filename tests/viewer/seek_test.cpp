// Seeking in a replay shows each frame as the replay tool digests it, whichever way it goes and
// wherever it lands (the first and last frames, a level's first, the frame after a lost ball, any
// other); play goes on from a seek as from the start; a game taken over at frame N replays whole
// and its first N frames are the original's.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/viewer/replay_seek.h"
#include "shell/main_loop.h"
#include "shell/state/game_state.h"
#include "tests/replay/recorded_game.h"
#include "tests/support/harness.h"
#include "tools/replay/replay_run.h"

namespace {

namespace fs = std::filesystem;

// The kept recordings of the first format hold only their files' digests: they replay from the bundled levels here.
void copy_bundled_levels() {
  for (const auto& entry : fs::directory_iterator(BUNDLED_LEVEL_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("fond", 0) == 0 || (name.rfind("nivo", 0) == 0 && entry.path().extension() == ".zor"))
      fs::copy_file(entry.path(), name, fs::copy_options::overwrite_existing);
  }
}

// A game of this version's format, which carries its files: the scripted player through three
// levels, a ball let go on the way. Recorded once for every test.
const std::string& scripted_recording() {
  static const std::string bytes = [] {
    headless_reset();
    reset_game_state();
    ScriptedGame script;
    script.levels_to_reach = 3;
    script.lose_ball_after = 1500;
    script.frames_in_last_level = 400;
    const GameRecord game_record = record_scripted_game("scripted.pavrec", script);
    EXPECT_TRUE(game_record.finished);
    recording_reset();
    return read_file("scripted.pavrec");
  }();
  return bytes;
}

std::string kept_recording(const std::string& name) {
  copy_bundled_levels();
  if (name == "scripted") return scripted_recording();
  return read_file(std::string(KEPT_RECORDINGS_DIR) + "/" + name);
}

// Every frame's digest, as `pavolta-replay --frames 1` prints them.
std::vector<uint64_t> every_digest(const std::string& bytes) {
  const ReplayReport report = replay_recording(bytes, 1);
  EXPECT_FALSE(report.refused) << report.message;
  return report.digests;
}

// A viewer's replay, standing right after start-up with its map made.
void start_viewer(const std::string& bytes, ReplayMap& map) {
  headless_reset();
  reset_game_state();
  std::string refusal;
  ASSERT_TRUE(replay_begin_bytes(bytes, refusal)) << refusal;
  start_up();
  replay_map_make(map);
  ASSERT_EQ(replay_frame(), 0);
}

// Passes as the main loop runs them until `frames` more are shown.
void play_on(long long frames) {
  const long long target = replay_frame() + frames;
  while (replay_frame() < target) run_pass();
}

struct SeekCase {
  std::string name;
  std::string recording;
};

class Seeking : public GameTest, public testing::WithParamInterface<SeekCase> {};
class SeekMap : public GameTest {};
class TakingOver : public GameTest {};

TEST_P(Seeking, EveryFrameSoughtShowsTheReplayToolsDigestBothWays) {
  const std::string bytes = kept_recording(GetParam().recording);
  const std::vector<uint64_t> digests = every_digest(bytes);
  ReplayMap map;
  start_viewer(bytes, map);
  ASSERT_EQ(map.last_frame, (long long)digests.size());
  ASSERT_FALSE(map.level_starts.empty());

  std::vector<long long> targets = {1, map.last_frame, 2, map.last_frame - 1, SNAPSHOT_FRAMES, SNAPSHOT_FRAMES + 1};
  for (const ReplayMark& start : map.level_starts) targets.push_back(start.frame);
  for (const ReplayMark& lost : map.lost_balls) targets.push_back(lost.frame + 1);
  std::mt19937 chance(7);
  for (int i = 0; i < 24; ++i) targets.push_back(1 + (long long)(chance() % uint32_t(map.last_frame)));
  const std::vector<long long> forwards = targets;
  for (auto it = forwards.rbegin(); it != forwards.rend(); ++it) targets.push_back(*it);  // and back again

  Surface shown;
  for (long long target : targets) {
    replay_seek(map, target, shown, COMPOSE_EVERY_FRAME);
    ASSERT_EQ(replay_frame(), target);
    EXPECT_EQ(surface_digest(shown), digests[std::size_t(target - 1)]) << "frame " << target;
  }
}

TEST_P(Seeking, PlayGoesOnFromASeekAsFromTheStart) {
  const std::string bytes = kept_recording(GetParam().recording);
  const std::vector<uint64_t> digests = every_digest(bytes);
  ReplayMap map;
  start_viewer(bytes, map);
  Surface shown;
  // A step back and a step on, across a snapshot and past a level's start and a lost ball.
  std::vector<long long> places = {SNAPSHOT_FRAMES + 1, map.last_frame / 2};
  for (const ReplayMark& start : map.level_starts) places.push_back(start.frame + 1);
  for (const ReplayMark& lost : map.lost_balls) places.push_back(lost.frame);
  for (long long at : places) {
    if (at < 2 || at + 30 > map.last_frame) continue;
    replay_seek(map, at, shown, COMPOSE_EVERY_FRAME);
    replay_seek(map, at - 1, shown, COMPOSE_EVERY_FRAME);
    for (long long frame = at; frame < at + 30; ++frame) {
      play_on(1);
      ASSERT_EQ(replay_frame(), frame);
      EXPECT_EQ(surface_digest(shown_frame()), digests[std::size_t(frame - 1)])
          << "frame " << frame << " after " << at - 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(KeptRecordings, Seeking,
                         testing::Values(SeekCase{"cleared", "nivo1-cleared.pavrec"},
                                         SeekCase{"lost ball", "nivo1-lost-ball.pavrec"},
                                         SeekCase{"window", "window-nivo1.pavrec"},
                                         SeekCase{"three levels", "scripted"}),
                         NameOfCase());

TEST_F(SeekMap, TheMapFindsTheLevelsAndTheLostBall) {
  ReplayMap map;
  start_viewer(kept_recording("nivo1-lost-ball.pavrec"), map);
  // The replay tool's figures: 21 frames of title, then level 1 with one ball lost.
  ASSERT_EQ(map.level_starts.size(), 2u);
  EXPECT_EQ(map.level_starts[0].frame, 1);
  EXPECT_EQ(map.level_starts[0].level_number, 0);
  EXPECT_EQ(map.level_starts[1].frame, 22);
  EXPECT_EQ(map.level_starts[1].level_number, 1);
  ASSERT_EQ(map.lost_balls.size(), 1u);
  EXPECT_EQ(map.lost_balls[0].level_number, 1);
  EXPECT_EQ(map.last_frame, 2998);
}

TEST_F(TakingOver, TheNewRecordingReplaysWholeAndBeginsAsTheOriginal) {
  const std::string original = kept_recording("scripted");
  const std::vector<uint64_t> digests = every_digest(original);
  for (long long taken_at : {5LL, 1500LL, 9001LL}) {
    SCOPED_TRACE("taken over at frame " + std::to_string(taken_at));
    ReplayMap map;
    start_viewer(original, map);
    Surface shown;
    replay_seek(map, taken_at + 200, shown, COMPOSE_EVERY_FRAME);  // seeking back to it, as a viewer would
    replay_seek(map, taken_at, shown, COMPOSE_EVERY_FRAME);
    std::string error;
    ASSERT_TRUE(replay_take_over("taken.pavrec", error)) << error;
    EXPECT_EQ(recording_mode(), RECORDING_WRITE);
    // The player's own hand: to and fro, clicks, Space from the title screen, a speed key, then Escape.
    for (int frame = 0; frame < 600; ++frame) {
      bench().pending_dx = frame % 80 < 40 ? 9 : -9;
      bench().button = frame % 150 == 10 ? 1 : 0;
      bench().keys_held = frame == 20    ? std::vector<int>{KEY_SPACE}
                          : frame == 300 ? std::vector<int>{KEY_PAGE_DOWN}
                                         : std::vector<int>{};
      ASSERT_EQ(run_passes(1), STILL_RUNNING);
    }
    bench().keys_held = {KEY_ESCAPE};
    int status = run_passes(3);
    bench().keys_held = {};
    if (status == STILL_RUNNING) status = run_passes(3);
    ASSERT_EQ(status, 0);  // Escape ends the game, and its recording
    const std::string taken = read_file("taken.pavrec");
    const ReplayReport report = replay_recording(taken, 1);
    EXPECT_FALSE(report.refused) << report.message;
    EXPECT_EQ(report.ending, "the game ended") << report.message;
    ASSERT_GE(report.frames, taken_at + 550);  // a few passes start levels and show nothing
    for (long long frame = 1; frame <= taken_at; ++frame)
      ASSERT_EQ(report.digests[std::size_t(frame - 1)], digests[std::size_t(frame - 1)]) << "frame " << frame;
    recording_reset();
  }
}

}  // namespace
