// Recorded games on the headless twin: a scripted game over three bundled levels replays frame
// for frame; a replay writes no file; a game cut off at any byte replays up to there; and hostile
// recordings get a clear message or play to their end.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/software/software.h"
#include "shell/files/game_files.h"
#include "tests/replay/recorded_game.h"
#include "tests/support/harness.h"
#include "tools/replay/replay_run.h"

// Readable failures: the figures of one level.
void PrintTo(const RecordedLevel& level, std::ostream* out) {
  *out << "{level " << level.level_number << ", " << level.frames << " frames, " << level.balls_lost << " lost}";
}

namespace {

namespace fs = std::filesystem;

const char* const RECORDING = "game.pavrec";

void copy_bundled_levels(int count) {
  for (int n = 1; n <= count; ++n) {
    const std::string name = "nivo" + std::to_string(n) + ".zor";
    fs::copy_file(fs::path(BUNDLED_LEVEL_DIR) / name, name, fs::copy_options::overwrite_existing);
  }
  for (const auto& entry : fs::directory_iterator(BUNDLED_LEVEL_DIR))
    if (entry.path().filename().string().rfind("fond", 0) == 0)
      fs::copy_file(entry.path(), entry.path().filename(), fs::copy_options::overwrite_existing);
}

std::vector<RecordedLevel> figures_of(const ReplayReport& report) {
  std::vector<RecordedLevel> levels;
  for (const LevelFigures& level : report.levels)
    levels.push_back({level.level_number, level.frames, level.balls_lost});
  return levels;
}

using ReplayTest = GameTest;

TEST_F(ReplayTest, ScriptedGameOverThreeBundledLevelsReplaysFrameForFrame) {
  if (!fs::exists(fs::path(BUNDLED_LEVEL_DIR) / "nivo3.zor")) GTEST_SKIP() << "no bundled levels in this build";
  copy_bundled_levels(3);
  ScriptedGame script;
  script.lose_ball_after = 400;
  script.levels_to_reach = 3;
  script.frames_in_last_level = 600;
  const GameRecord record = record_scripted_game(RECORDING, script);
  ASSERT_TRUE(record.finished);
  // What the recording has to hold: a serve, power-ups, a lost ball and cleared levels.
  ASSERT_EQ(record.levels.size(), 4u) << testing::PrintToString(record.levels);  // title, levels 1, 2 and 3
  EXPECT_EQ(record.levels[1].balls_lost, 1);
  EXPECT_EQ(record.levels[3].level_number, 3);
  EXPECT_TRUE(record.capsule_fell);
  EXPECT_TRUE(record.power_up_caught);

  const ReplayReport report = replay_recording(read_file(RECORDING), 1);
  EXPECT_FALSE(report.refused) << report.message;
  EXPECT_EQ(report.ending, "the game ended");  // by the recorded Escape
  EXPECT_EQ(figures_of(report), record.levels);
  // The same sounds in the same frames, and the same boxes.
  EXPECT_GT(record.sounds, 100);
  EXPECT_EQ(report.sounds, record.sounds);
  EXPECT_EQ(report.sounds_digest, record.sounds_digest);
  ASSERT_EQ(report.boxes.size(), 1u);
  EXPECT_EQ(report.boxes[0].rfind("yeeeeeha ! | Special remerciements", 0), 0u) << report.boxes[0];
  ASSERT_EQ(report.digests.size(), record.digests.size());
  for (std::size_t i = 0; i < record.digests.size(); ++i)
    ASSERT_EQ(report.digests[i], record.digests[i]) << "frame " << i + 1 << " differs";
  // A few bytes a frame.
  EXPECT_LT(fs::file_size(RECORDING), 12 * record.digests.size());
}

// The window's frames are composed only where they changed since the last one; the replay
// composes each frame it gives from its drawings alone, from the clear up. Over real play of
// bundled levels taken out of order (many bricks, power-ups and missiles, atoms repainted every
// frame, lost balls, levels changing), every frame of the one is every pixel of the other.
TEST_F(ReplayTest, FramesComposedWhereTheyChangedAreTheFullRedrawsOverRealPlay) {
  const int levels[] = {16, 9};
  for (int n : levels)
    if (!fs::exists(fs::path(BUNDLED_LEVEL_DIR) / ("nivo" + std::to_string(n) + ".zor")))
      GTEST_SKIP() << "no bundled levels in this build";
  copy_bundled_levels(0);
  for (std::size_t i = 0; i < std::size(levels); ++i)
    fs::copy_file(fs::path(BUNDLED_LEVEL_DIR) / ("nivo" + std::to_string(levels[i]) + ".zor"),
                  "nivo" + std::to_string(i + 1) + ".zor", fs::copy_options::overwrite_existing);
  ScriptedGame script;
  script.lose_ball_after = 900;
  script.levels_to_reach = int(std::size(levels));
  script.frames_in_last_level = 1500;
  const GameRecord record = record_scripted_game(RECORDING, script);
  ASSERT_TRUE(record.finished);
  ASSERT_EQ(record.levels.size(), std::size(levels) + 1) << testing::PrintToString(record.levels);
  EXPECT_EQ(record.levels[1].balls_lost, 1);
  EXPECT_TRUE(record.capsule_fell);
  EXPECT_TRUE(record.power_up_caught);
  const ReplayReport report = replay_recording(read_file(RECORDING), 1);
  ASSERT_FALSE(report.refused) << report.message;
  ASSERT_EQ(report.digests.size(), record.digests.size());
  for (std::size_t i = 0; i < record.digests.size(); ++i)
    ASSERT_EQ(report.digests[i], record.digests[i]) << "frame " << i + 1 << " differs";
}

// A short game on a small level made here, with PageUp held for a while.
ScriptedGame short_game() {
  ScriptedGame script;
  script.lose_ball_after = 60;
  script.frames_in_last_level = 500;
  script.page_up_frames = 5;
  return script;
}

void write_small_level() {
  LevelSpec level;
  for (int i = 0; i < 30; ++i) level.bricks.push_back({1 + i % 6, 64 + 32 * (i % 15), 96 + 16 * (i / 15)});
  write_file("nivo1.zor", level_bytes(level));
}

// Nobody sees a replay's frames: it works out only those whose digest it gives (the last of each
// level, and every Nth when asked), copies none at its flips, and its figures are the ones a
// replay digesting every frame gives, the final frames those the recorded game showed.
TEST_F(ReplayTest, AReplayDrawsOnlyTheFramesItGivesTheDigestOf) {
  write_small_level();
  ScriptedGame script;
  script.lose_ball_after = 200;
  script.frames_in_last_level = 800;
  const GameRecord record = record_scripted_game(RECORDING, script);
  ASSERT_TRUE(record.finished);
  const ReplayReport every = replay_recording(read_file(RECORDING), 1);
  const ComposeCounts before = compose_counts();
  const ReplayReport plain = replay_recording(read_file(RECORDING), 0);
  const ComposeCounts after = compose_counts();
  const long long screen = (long long)platform_screen_width() * platform_screen_height();
  ASSERT_EQ(plain.levels.size(), 2u);  // the title and level 1, with a ball lost
  ASSERT_EQ(plain.levels[1].balls_lost, 1) << testing::PrintToString(record.levels);
  ASSERT_GT(plain.frames, 500);
  EXPECT_EQ(after.pixels_copied_for_shown, before.pixels_copied_for_shown);
  EXPECT_LT(after.pixels_composed - before.pixels_composed, 3 * screen * (long long)plain.levels.size());
  EXPECT_EQ(figures_of(plain), figures_of(every));
  EXPECT_EQ(plain.frames, every.frames);
  EXPECT_EQ(plain.sounds_digest, every.sounds_digest);
  ASSERT_EQ(record.digests.size(), std::size_t(plain.frames));
  EXPECT_EQ(plain.levels[0].final_digest, record.digests[std::size_t(plain.levels[0].frames) - 1]);
  EXPECT_EQ(plain.levels[1].final_digest, record.digests.back());
  for (std::size_t i = 0; i < plain.levels.size(); ++i)
    EXPECT_EQ(plain.levels[i].final_digest, every.levels[i].final_digest) << "level " << i;
}

// The version a recording says it was made by comes from the file: the replay tool names it
// without the control bytes it may hold.
TEST_F(ReplayTest, TheRecordedVersionReachesTheTerminalWithoutControlBytes) {
  write_small_level();
  const GameRecord record = record_scripted_game(RECORDING, short_game());
  ASSERT_TRUE(record.finished);
  std::string bytes = read_file(RECORDING);
  const std::size_t version_at = sizeof RECORDING_MAGIC + 2;  // after the format, behind its length byte
  const std::size_t length = uint8_t(bytes[version_at]);
  const std::string hostile =
      "9\x1b]0;pris\x07\xC2\x9B"
      "2J\xE9";
  bytes.replace(version_at, 1 + length, char(hostile.size()) + hostile);
  write_file("hostile.pavrec", bytes);
  const std::string command = std::string(BUNDLED_LEVEL_DIR) + "/pavolta-replay hostile.pavrec > out.txt 2> err.txt";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file("err.txt");
  const std::string said = read_file("err.txt");
  EXPECT_NE(said.find("a été enregistré par la version 9?]0;pris??2J? du jeu"), std::string::npos) << said;
  for (const std::string& printed : {said, read_file("out.txt")}) {
    EXPECT_EQ(printed.find('\x1b'), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\x07'), std::string::npos) << printed;
  }
}

// Lost balls are the game's own events: the same game played silenced (M on the title) says the
// same levels, frames and lost balls as with its sounds, though it played none of them.
TEST_F(ReplayTest, ASilencedGameCountsItsLostBallsAsOneWithSound) {
  write_small_level();
  ScriptedGame script;
  script.lose_ball_after = 120;
  script.frames_in_last_level = 700;
  std::vector<ReplayReport> reports;
  std::vector<GameRecord> records;
  for (const bool silenced : {false, true}) {
    fs::remove("son.txt");
    headless_reset();
    reset_game_state();
    script.silenced = silenced;
    records.push_back(record_scripted_game(RECORDING, script));
    ASSERT_TRUE(records.back().finished);
    reports.push_back(replay_recording(read_file(RECORDING), 0));
    EXPECT_FALSE(reports.back().refused) << reports.back().message;
  }
  const ReplayReport &loud = reports[0], &silent = reports[1];
  EXPECT_GT(loud.sounds, 0);
  EXPECT_EQ(silent.sounds, 0) << "M silenced the game";
  ASSERT_EQ(loud.levels.size(), 2u);  // the title and level 1
  EXPECT_EQ(loud.levels[1].balls_lost, 1);
  EXPECT_EQ(figures_of(silent), figures_of(loud));
  EXPECT_EQ(figures_of(silent), records[1].levels);
  EXPECT_EQ(silent.frames, loud.frames);
}

TEST_F(ReplayTest, ReplayTakesTheRecordedSpeedAndWritesNoFile) {
  write_small_level();
  write_file("vitesse.txt", std::string(1, char(5)));
  const GameRecord record = record_scripted_game(RECORDING, short_game());
  ASSERT_TRUE(record.finished);
  const std::string kept_speed = read_file("vitesse.txt");
  ASSERT_EQ(kept_speed.size(), 1u);
  ASSERT_GT(kept_speed[0], 5);  // PageUp was held

  // The replay starts from the recorded 5, whatever the file says now, and leaves the file alone.
  write_file("vitesse.txt", std::string(1, char(42)));
  const ReplayReport report = replay_recording(read_file(RECORDING), 1);
  EXPECT_FALSE(report.refused) << report.message;
  EXPECT_EQ(report.digests, record.digests);
  EXPECT_EQ(read_file("vitesse.txt"), std::string(1, char(42)));
  // The frame delays waited were the recorded ones.
  ASSERT_FALSE(bench().waits.empty());
  EXPECT_EQ(bench().waits.back(), kept_speed[0]);
}

TEST_F(ReplayTest, AGameContinuedFromTheRecordReplaysWhateverTheRecordHoldsNow) {
  if (!fs::exists(fs::path(BUNDLED_LEVEL_DIR) / "nivo2.zor")) GTEST_SKIP() << "no bundled levels in this build";
  copy_bundled_levels(2);
  write_file("reprise.txt", "2\n");
  ScriptedGame script;
  script.continue_with_c = true;
  script.levels_to_reach = 2;
  script.frames_in_last_level = 200;
  const GameRecord record = record_scripted_game(RECORDING, script);
  ASSERT_TRUE(record.finished);
  ASSERT_GE(record.levels.size(), 2u);
  EXPECT_EQ(record.levels[1].level_number, 2) << "C started at the recorded level";

  // The record has moved on since (or is gone): the replay still continues where the game did,
  // and leaves the file as it is now.
  for (const char* now : {"7\n", ""}) {
    SCOPED_TRACE(std::string("reprise.txt now \"") + now + "\"");
    if (*now) {
      write_file("reprise.txt", now);
    } else {
      fs::remove("reprise.txt");
    }
    const ReplayReport report = replay_recording(read_file(RECORDING), 1);
    EXPECT_FALSE(report.refused) << report.message;
    EXPECT_EQ(report.digests, record.digests);
    EXPECT_EQ(fs::exists("reprise.txt"), *now != 0);
    if (*now) {
      EXPECT_EQ(read_file("reprise.txt"), now);
    }
  }
}

TEST_F(ReplayTest, ARecordingTheDiskCannotTakeIsSaidOnceAndReplaysUpToWhereItStops) {
  write_small_level();
  ScriptedGame script = short_game();
  GameRecord record;
  std::string said;
  {
    const FullDisk full(1500);
    testing::internal::CaptureStderr();
    record = record_scripted_game(RECORDING, script);
    said = testing::internal::GetCapturedStderr();
  }
  ASSERT_TRUE(record.finished) << "the game goes on without its recording";
  EXPECT_EQ(said, "pavolta: la partie ne peut plus etre enregistree (disque plein ?), le jeu continue sans elle\n");
  const std::string kept = read_file(RECORDING);
  EXPECT_LE(kept.size(), 1500u);

  const ReplayReport report = replay_recording(kept, 1);
  EXPECT_FALSE(report.refused) << report.message;
  ASSERT_GT(report.digests.size(), 10u);
  ASSERT_LT(report.digests.size(), record.digests.size());
  EXPECT_TRUE(std::equal(report.digests.begin(), report.digests.end(), record.digests.begin()))
      << "the frames it holds are the game's";
}

TEST_F(ReplayTest, GameCutOffAtAnyByteReplaysUpToThere) {
  write_small_level();
  ScriptedGame script = short_game();
  script.end_with_escape = false;
  const GameRecord record = record_scripted_game(RECORDING, script);
  ASSERT_TRUE(record.finished);
  const std::string whole = read_file(RECORDING);
  std::size_t stream_start = 0;
  RecordingHeader header;
  std::string refusal;
  ASSERT_TRUE(decode_header(whole, stream_start, header, refusal)) << refusal;

  // Every byte of the stream's start, where the level and its settings are, then a few more.
  long long previous_frames = 0;
  const std::size_t every_byte_until = stream_start + 600;
  for (std::size_t cut = stream_start; cut <= whole.size();
       cut += cut < every_byte_until ? 1 : 1 + (whole.size() - stream_start) / 40) {
    SCOPED_TRACE("cut at byte " + std::to_string(cut) + " of " + std::to_string(whole.size()));
    const ReplayReport report = replay_recording(whole.substr(0, cut), 1);
    EXPECT_FALSE(report.refused) << report.message;
    EXPECT_EQ(report.ending, "end of the recording");
    EXPECT_GE(report.frames, previous_frames);
    ASSERT_LE(report.digests.size(), record.digests.size());
    EXPECT_TRUE(std::equal(report.digests.begin(), report.digests.end(), record.digests.begin()));
    previous_frames = report.frames;
  }
  const ReplayReport full = replay_recording(whole, 1);
  EXPECT_EQ(full.digests, record.digests);
}

// The header keeps the seed the game took from its clock; the replay seeds with it, whatever its own clock says.
TEST_F(ReplayTest, ReplaySeedsAsTheRecordedGameDid) {
  write_small_level();
  bench().tick = 777;
  const GameRecord record = record_scripted_game(RECORDING, short_game());
  ASSERT_TRUE(record.finished);
  std::size_t stream_start = 0;
  RecordingHeader header;
  std::string refusal;
  ASSERT_TRUE(decode_header(read_file(RECORDING), stream_start, header, refusal)) << refusal;
  EXPECT_EQ(header.seed, 777);

  const ReplayReport report = replay_recording(read_file(RECORDING), 1);
  EXPECT_EQ(report.digests, record.digests);
  // Another seed places the stars elsewhere: the equality above is the seed's doing.
  headless_reset();
  reset_game_state();
  bench().tick = 778;
  const GameRecord other = record_scripted_game("other.pavrec", short_game());
  ASSERT_FALSE(other.digests.empty());
  EXPECT_NE(other.digests.front(), record.digests.front());
}

// The last level cleared: the game's closing box comes again, and the file found missing then is
// part of what the replay checks.
TEST_F(ReplayTest, GameEndingAfterTheLastLevelReplaysWithItsBox) {
  LevelSpec level;  // one row of wide bricks the ball cannot miss for long
  level.brick_width = 64;
  for (int i = 0; i < 12; ++i) level.bricks.push_back({1 + i % 6, 16 + 64 * i, 300});
  write_file("nivo1.zor", level_bytes(level));
  ScriptedGame script;
  script.levels_to_reach = 2;  // there is no level 2: the game ends after the first
  const GameRecord record = record_scripted_game(RECORDING, script);
  ASSERT_TRUE(record.finished);
  ASSERT_EQ(record.levels.size(), 2u);

  const ReplayReport report = replay_recording(read_file(RECORDING), 1);
  EXPECT_EQ(report.ending, "the game ended");
  EXPECT_EQ(report.digests, record.digests);
  ASSERT_EQ(report.boxes.size(), 2u);
  EXPECT_EQ(report.boxes[1], "ERREUR | c'etait le dernier nivo !!");

  // The recording says there was no level 2, whatever the folder holds now.
  write_file("nivo2.zor", read_file("nivo1.zor"));
  const ReplayReport with_more_levels = replay_recording(read_file(RECORDING), 1);
  EXPECT_FALSE(with_more_levels.refused) << with_more_levels.message;
  EXPECT_EQ(with_more_levels.digests, record.digests);
  ASSERT_EQ(with_more_levels.boxes.size(), 2u);
  EXPECT_EQ(with_more_levels.boxes[1], "ERREUR | c'etait le dernier nivo !!");
}

TEST_F(ReplayTest, HugeFileIsRefusedWithoutBeingRead) {
  write_file(RECORDING, std::string(RECORDING_MAGIC, sizeof RECORDING_MAGIC));
  fs::resize_file(RECORDING, RECORDING_SIZE_LIMIT + 1);  // sparse: nothing is written
  std::string bytes, refusal;
  EXPECT_FALSE(read_recording_file(RECORDING, bytes, refusal));
  EXPECT_NE(refusal.find("trop grosse"), std::string::npos) << refusal;
  EXPECT_TRUE(bytes.empty());
}

// The pause on a lost focus is the recorded game's, not the viewer's: the replay pauses where
// the game did, with the same snapshots in the pause, and goes on frame for frame.
TEST_F(ReplayTest, AGamePausedByALostFocusReplaysFrameForFrame) {
  std::string error;
  ASSERT_TRUE(recording_begin(RECORDING, error)) << error;
  LevelSpec level;
  level.bricks = {{1, 200, 96}, {2, 400, 96}};
  start_playing({level});
  bench().button = 1;
  ASSERT_EQ(run_passes(10), STILL_RUNNING);
  bench().focus_lost = true;
  bench().queued_keys = {{}, {}, {KEY_SPACE}, {}};  // the frame's snapshot, then the pause until Space is up
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  ASSERT_TRUE(bench().queued_keys.empty()) << "the game paused";
  bench().focus_lost = false;
  ASSERT_EQ(run_passes(10), STILL_RUNNING);
  recording_finish();
  const int flips = bench().flips;
  const uint64_t last_frame = frame_digest();
  recording_reset();

  const ReplayReport report = replay_recording(read_file(RECORDING), 1);
  EXPECT_FALSE(report.refused) << report.message;
  EXPECT_EQ(report.frames, flips);
  ASSERT_FALSE(report.digests.empty());
  EXPECT_EQ(report.digests.back(), last_frame);
}

// A FIFO would hold the game before its window until something reads it; a folder or device is
// not a recording either. Here a reader is waiting, so only the name's kind can refuse it.
TEST_F(ReplayTest, RecordingIsWrittenOnlyToARegularFile) {
  ASSERT_EQ(mkfifo(RECORDING, 0600), 0);
  const int reader = open(RECORDING, O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string error;
  EXPECT_FALSE(recording_begin(RECORDING, error));
  EXPECT_NE(error.find(RECORDING), std::string::npos) << error;
  EXPECT_EQ(recording_mode(), RECORDING_OFF);
  recording_reset();
  close(reader);
}

// ---- hostile recordings

enum Outcome {
  REFUSED_AT_START,
  STOPPED_WITH_MESSAGE,
  PLAYS_TO_END,  // every recorded frame, then the end
  PLAYS_TO_CUT,  // the recorded frames up to the cut, then the end
};

struct HostileCase {
  const char* name;
  void (*spoil)(std::string& bytes, std::size_t stream_start);
  Outcome outcome;
  const char* message;  // part of the message expected
};

void put_bytes(std::string& bytes, std::initializer_list<int> values) {
  for (int value : values) bytes.push_back(char(value));
}

// A signed value as the recording writes it: zigzag, then 7 bits a byte.
std::string signed_bytes(long long value) {
  uint64_t raw = value < 0 ? (uint64_t(-(value + 1)) << 1) | 1 : uint64_t(value) << 1;
  std::string out;
  for (; raw >= 0x80; raw >>= 7) out.push_back(char((raw & 0x7f) | 0x80));
  out.push_back(char(raw));
  return out;
}

// Where the first record of a file's bytes begins.
std::size_t first_file_record(const std::string& b, std::size_t start) {
  std::size_t at = start;
  Record record;
  while (at < b.size() && uint8_t(b[at]) != TAG_FILE_BYTES)
    if (decode_record(b, at, record) != DECODE_OK) break;
  EXPECT_LT(at, b.size()) << "no file in the recording";
  return at;
}

const HostileCase HOSTILE_CASES[] = {
    {"Empty", [](std::string& b, std::size_t) { b.clear(); }, REFUSED_AT_START, "n'est pas une partie enregistree"},
    {"WrongMagic", [](std::string& b, std::size_t) { b[0] = 'X'; }, REFUSED_AT_START,
     "n'est pas une partie enregistree"},
    {"TextFile", [](std::string& b, std::size_t) { b = "nivo1.zor\nnivo2.zor\n"; }, REFUSED_AT_START,
     "n'est pas une partie enregistree"},
    {"OtherFormatVersion", [](std::string& b, std::size_t) { b[8] = 3; }, REFUSED_AT_START, "autre format"},
    {"FormatZero", [](std::string& b, std::size_t) { b[8] = 0; }, REFUSED_AT_START, "autre format"},
    {"CutInTheHeader", [](std::string& b, std::size_t) { b.resize(13); }, REFUSED_AT_START, "abimee"},
    {"HugeNameLength",
     [](std::string& b, std::size_t) {
       b.resize(11);
       b[10] = char(255);
       b += "short";
     },
     REFUSED_AT_START, "abimee"},
    {"FileBytesClaimingMoreThanTheyHold",
     [](std::string& b, std::size_t start) {
       // The first file record rebuilt with a count of bytes given that its zlib stream cannot hold.
       std::size_t at = first_file_record(b, start), end = at;
       Record record;
       ASSERT_EQ(decode_record(b, end, record), DECODE_OK);
       std::string rebuilt(1, char(TAG_FILE_BYTES));
       rebuilt += char(record.file_name.size()) + record.file_name + signed_bytes(FILE_READ_LIMIT) +
                  signed_bytes(FILE_READ_LIMIT) + signed_bytes((long long)record.compressed.size()) + record.compressed;
       b.replace(at, end - at, rebuilt);
     },
     STOPPED_WITH_MESSAGE, "ne suit plus le jeu"},
    {"FileBytesClaimingMoreThanARecordingCarries",
     [](std::string& b, std::size_t start) {
       // A zlib stream that cannot give what it claims: only its stated size can refuse it at once.
       std::size_t at = first_file_record(b, start), end = at;
       Record record;
       ASSERT_EQ(decode_record(b, end, record), DECODE_OK);
       const std::string packed(RECORDING_FILES_LIMIT / 1000, 'z');
       std::string rebuilt(1, char(TAG_FILE_BYTES));
       rebuilt += char(record.file_name.size()) + record.file_name + signed_bytes(RECORDING_FILES_LIMIT + 1) +
                  signed_bytes(RECORDING_FILES_LIMIT + 1) + signed_bytes((long long)packed.size()) + packed;
       b.replace(at, end - at, rebuilt);
     },
     REFUSED_AT_START, "depassent 64 Mo"},
    {"DamagedFileBytes",
     [](std::string& b, std::size_t start) {
       std::size_t end = first_file_record(b, start);
       Record record;
       ASSERT_EQ(decode_record(b, end, record), DECODE_OK);
       b[end - 3] = char(~b[end - 3]);  // inside the zlib stream's last bytes, its check
     },
     STOPPED_WITH_MESSAGE, "abimee"},
    {"HugeKeyCountAtTheEnd",
     [](std::string& b, std::size_t) {
       put_bytes(b, {0x02, 0xff, 1, 2, 3});
     },
     PLAYS_TO_END, ""},
    {"HugeMouseMotion",
     [](std::string& b, std::size_t) {
       put_bytes(b, {0x01, 0x13, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01});
     },
     STOPPED_WITH_MESSAGE, "ne suit plus le jeu"},
    {"CutInsideAMouseReading",
     [](std::string& b, std::size_t start) {
       // Cut just after the tag of the first mouse reading that moved the pointer.
       std::size_t at = start;
       Record record;
       while (at < b.size() && !((uint8_t(b[at]) & ~7) == TAG_MOUSE && (uint8_t(b[at]) & MOUSE_X_MOVED)))
         if (decode_record(b, at, record) != DECODE_OK) break;
       ASSERT_LT(at, b.size());
       b.resize(at + 1);
     },
     PLAYS_TO_CUT, "s'arrete au milieu d'un enregistrement"},
    {"UnknownRecord", [](std::string& b, std::size_t) { put_bytes(b, {0x7f}); }, STOPPED_WITH_MESSAGE,
     "ne suit plus le jeu"},
    {"RecordsOutOfStep",
     [](std::string& b, std::size_t) {
       put_bytes(b, {0x20, 0x20});
     },
     STOPPED_WITH_MESSAGE, "ne suit plus le jeu"},
    // The recording carries the level and its backdrop: what the folder holds now does not matter.
    {"LevelChanged", [](std::string&, std::size_t) { write_file("nivo1.zor", read_file("nivo1.zor") + "x"); },
     PLAYS_TO_END, ""},
    {"LevelMissing", [](std::string&, std::size_t) { fs::remove("nivo1.zor"); }, PLAYS_TO_END, ""},
    {"UnplayedLevelAdded", [](std::string&, std::size_t) { fs::copy_file("nivo1.zor", "nivo2.zor"); }, PLAYS_TO_END,
     ""},
    {"BackdropChanged", [](std::string&, std::size_t) { write_file("fond.bmp", "BM another picture"); }, PLAYS_TO_END,
     ""},
    {"BackdropMissing", [](std::string&, std::size_t) { fs::remove("fond.bmp"); }, PLAYS_TO_END, ""},
};

class HostileRecordingTest : public GameTest, public testing::WithParamInterface<HostileCase> {};

// A short game on a level with a backdrop (no picture, but a file the recording carries), cut
// off without Escape as a killed game is.
GameRecord record_game_with_backdrop() {
  LevelSpec level;
  for (int i = 0; i < 30; ++i) level.bricks.push_back({1 + i % 6, 64 + 32 * (i % 15), 96 + 16 * (i / 15)});
  level.backdrop = "fond.bmp";
  write_file("nivo1.zor", level_bytes(level));
  write_file("fond.bmp", "BM not really a picture");
  ScriptedGame script = short_game();
  script.end_with_escape = false;
  return record_scripted_game(RECORDING, script);
}

TEST_P(HostileRecordingTest, GetsAClearMessageOrPlaysToItsEnd) {
  const HostileCase& hostile = GetParam();
  const GameRecord record = record_game_with_backdrop();
  ASSERT_TRUE(record.finished);
  std::string bytes = read_file(RECORDING);
  std::size_t stream_start = 0;
  RecordingHeader header;
  std::string refusal;
  ASSERT_TRUE(decode_header(bytes, stream_start, header, refusal));

  hostile.spoil(bytes, stream_start);
  const ReplayReport report = replay_recording(bytes, 1);
  switch (hostile.outcome) {
    case REFUSED_AT_START:
      EXPECT_TRUE(report.refused);
      EXPECT_EQ(report.ending, "refused");
      EXPECT_EQ(report.frames, 0);
      break;
    case STOPPED_WITH_MESSAGE:
      EXPECT_TRUE(report.refused);
      EXPECT_EQ(report.ending, "stopped");
      // The viewer is told in the game's own way.
      ASSERT_FALSE(bench().boxes.empty());
      EXPECT_EQ(bench().boxes.back().title, " AIE !!");
      EXPECT_EQ(bench().boxes.back().text, report.message);
      break;
    case PLAYS_TO_END:
      EXPECT_FALSE(report.refused) << report.message;
      EXPECT_EQ(report.ending, "end of the recording");
      EXPECT_EQ(report.digests, record.digests);
      break;
    case PLAYS_TO_CUT:
      EXPECT_FALSE(report.refused) << report.message;
      EXPECT_EQ(report.ending, "end of the recording");
      EXPECT_GT(report.frames, 0);
      ASSERT_LT(report.digests.size(), record.digests.size());
      EXPECT_TRUE(std::equal(report.digests.begin(), report.digests.end(), record.digests.begin()));
      break;
  }
  EXPECT_NE(report.message.find(hostile.message), std::string::npos) << report.message;
}

INSTANTIATE_TEST_SUITE_P(EachCase, HostileRecordingTest, testing::ValuesIn(HOSTILE_CASES),
                         [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- a recording that unpacks to far more than it weighs

// The file record `record` again, its bytes followed by zeros up to `size`, compressed a block at a time.
std::string padded_file_record(const Record& record, long long size) {
  std::string original(std::size_t(record.stored_size), '\0');
  uLongf length = uLongf(original.size());
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(original.data()), &length,
                       reinterpret_cast<const Bytef*>(record.compressed.data()), uLong(record.compressed.size())),
            Z_OK);
  z_stream stream{};
  EXPECT_EQ(deflateInit(&stream, Z_BEST_COMPRESSION), Z_OK);
  std::string packed, block(1 << 20, '\0'), out(1 << 16, '\0');
  for (long long given = 0; given < size;) {
    const std::string& in = given == 0 ? original : block;
    const long long take = std::min<long long>((long long)in.size(), size - given);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = uInt(take);
    given += take;
    const int flush = given == size ? Z_FINISH : Z_NO_FLUSH;
    do {
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = uInt(out.size());
      deflate(&stream, flush);
      packed.append(out, 0, out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  std::string rebuilt(1, char(TAG_FILE_BYTES));
  return rebuilt + char(record.file_name.size()) + record.file_name + signed_bytes(size) + signed_bytes(size) +
         signed_bytes((long long)packed.size()) + packed;
}

// pavolta-replay on `file` in a child whose address space is held to `kilobytes` (0: not held): its
// exit status (128 + the signal when one ended it), with what it printed.
int replay_tool_within(const std::string& file, long kilobytes, std::string& printed) {
  const std::string bound = kilobytes > 0 ? "ulimit -v " + std::to_string(kilobytes) + " && " : "";
  const std::string command = bound + "exec \"" REPLAY_TOOL "\" " + file + " >replay-out.txt 2>&1";
  const int status = std::system(command.c_str());
  printed = read_file("replay-out.txt");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Two files padded with zeros to the largest size the game reads, a few hundred kilobytes of
// zlib: refused for what they say they unpack to before any is unpacked, in the memory a plain
// recording replays in, which would not hold one of them unpacked.
TEST_F(ReplayTest, FilesUnpackingPastTheLimitAreRefusedInTheMemoryOfAPlainReplay) {
  ASSERT_TRUE(record_game_with_backdrop().finished);
  const std::string plain = read_file(RECORDING);
  std::size_t stream_start = 0;
  RecordingHeader header;
  std::string refusal;
  ASSERT_TRUE(decode_header(plain, stream_start, header, refusal));
  EXPECT_LT(carried_file_bytes(plain, stream_start), 1 << 20);

  std::string bomb = plain;
  std::size_t at = stream_start;
  for (int files = 0; files < 2;) {
    at = first_file_record(bomb, at);
    std::size_t end = at;
    Record record;
    ASSERT_EQ(decode_record(bomb, end, record), DECODE_OK);
    const std::string rebuilt = padded_file_record(record, FILE_READ_LIMIT);
    bomb.replace(at, end - at, rebuilt);
    at += rebuilt.size();
    ++files;
  }
  ASSERT_LT(bomb.size(), 2u << 20) << "a small file";
  EXPECT_EQ(carried_file_bytes(bomb, stream_start), 2 * FILE_READ_LIMIT);
  write_file("bomb.pavrec", bomb);

  // The game's own start of a replay says why, as it does for a damaged recording.
  EXPECT_FALSE(replay_begin("bomb.pavrec", refusal));
  EXPECT_EQ(refusal, "Les fichiers de cette partie enregistree depassent 64 Mo\n elle ne peut etre rejouee");
  EXPECT_EQ(recording_mode(), RECORDING_OFF);
  recording_reset();

  // Half of one file unpacked: room for a plain replay, none for the bomb's files (a sanitized tool,
  // whose sanitizer alone takes terabytes of address space, is not held).
#if defined(PAVOLTA_SANITIZED) || defined(PAVOLTA_EMULATED)
  // A sanitizer's shadow memory, or an emulator's own translation buffer, does not fit the bound.
  const long limit_kilobytes = 0;
#else
  const long limit_kilobytes = long(FILE_READ_LIMIT / 2 / 1024);
#endif
  std::string printed;
  EXPECT_EQ(replay_tool_within(RECORDING, limit_kilobytes, printed), 0) << printed;
  EXPECT_NE(printed.find("level 1 (nivo1.zor)"), std::string::npos) << printed;
  EXPECT_EQ(replay_tool_within("bomb.pavrec", limit_kilobytes, printed), 1) << printed;
  EXPECT_NE(printed.find("bomb.pavrec: Les fichiers de cette partie enregistree depassent 64 Mo"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("end: refused after 0 frames"), std::string::npos) << printed;
}

// A game whose files pass what a replay takes is recorded up to the read that would pass it, said
// once, and the recording replays up to there.
TEST_F(ReplayTest, ARecordingStopsBeforeItsFilesPassWhatAReplayTakes) {
  for (int n : {1, 2}) {
    LevelSpec level;
    level.bricks = {{1, 200, 96}};
    level.backdrop = "fond" + std::to_string(n) + ".bmp";
    write_file("nivo" + std::to_string(n) + ".zor", level_bytes(level));
    write_file(level.backdrop, "BM");
    fs::resize_file(level.backdrop, RECORDING_FILES_LIMIT * 5 / 8);
  }
  write_file("reprise.txt", "2\n");
  ScriptedGame script;
  script.continue_with_c = true;  // level 1 at start-up, then level 2 with its backdrop: 80 MB read
  script.levels_to_reach = 2;
  testing::internal::CaptureStderr();
  const GameRecord record = record_scripted_game(RECORDING, script);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(record.finished);
  ASSERT_GE(record.levels.size(), 2u);
  EXPECT_EQ(said,
            "pavolta: la partie ne peut plus etre enregistree (ses fichiers depasseraient 64 Mo), le jeu "
            "continue sans elle\n");
  recording_reset();

  const std::string bytes = read_file(RECORDING);
  const ReplayReport report = replay_recording(bytes, 1);
  EXPECT_FALSE(report.refused) << report.message;
  EXPECT_EQ(report.ending, "end of the recording");
  ASSERT_EQ(report.levels.size(), 1u);
  EXPECT_EQ(report.levels[0].frames, record.levels[0].frames) << "the title, up to C";
  EXPECT_EQ(report.digests, std::vector<uint64_t>(record.digests.begin(), record.digests.begin() + report.frames));
}

// The recorder knows settings files only by what it is told: a name no game uses is kept in the
// recording when the game reads it, and given back from there in a replay, whatever the disk
// holds then; a file it was not told of is a data file, carried in the recording as a level is.
TEST_F(ReplayTest, AnySettingsFileTheGameNamesIsKeptAndGivenBack) {
  fs::create_directory("settings");
  write_file("level.bin", "level bytes");
  write_file("settings/quiet.cfg", "on");
  write_file("settings/other.cfg", "plain");
  const std::vector<std::string> settings = {"speed.cfg", "quiet.cfg"};
  auto read_through_service = [](const char* name) {
    const int handle = file_open_read(name);
    if (handle == 0) return std::string("(none)");
    const std::string line = file_read_line(handle);
    file_close(handle);
    return line;
  };
  std::string error, bytes;
  ASSERT_TRUE(recording_begin(RECORDING, error)) << error;
  file_note_settings(settings);
  ASSERT_EQ(file_read_whole("level.bin", bytes), 11);
  EXPECT_EQ(read_through_service("settings/quiet.cfg"), "on");
  EXPECT_EQ(read_through_service("settings/other.cfg"), "plain");
  recording_frame_shown();
  recording_finish();
  recording_reset();

  write_file("settings/quiet.cfg", "off");
  write_file("settings/other.cfg", "changed");
  fs::remove("level.bin");
  std::string refusal;
  ASSERT_TRUE(replay_begin(RECORDING, refusal)) << refusal;
  file_note_settings(settings);
  ASSERT_EQ(file_read_whole("level.bin", bytes), 11);
  EXPECT_EQ(read_through_service("settings/quiet.cfg"), "on");
  EXPECT_EQ(read_through_service("settings/other.cfg"), "plain");
  recording_reset();
}

}  // namespace

namespace {

// A recording of the first format holds the files' digests, not their bytes: it replays from
// the folder's files, and when one is gone or different the viewer is told which, and how.
struct OldRecordingCase {
  const char* name;
  void (*spoil)();
  const char* message;  // "" when it plays to its end
};

const OldRecordingCase OLD_RECORDING_CASES[] = {
    {"AsRecorded", [] {}, ""},
    {"LevelMissing", [] { fs::remove("nivo1.zor"); },
     "Les niveaux ne sont plus ceux de la partie enregistree\n nivo1.zor n'est plus la"},
    {"LevelChanged", [] { write_file("nivo1.zor", read_file("nivo1.zor") + "x"); },
     "Les niveaux ne sont plus ceux de la partie enregistree\n nivo1.zor a change"},
    {"BackdropMissing", [] { fs::remove("fond1.jpg"); },
     "Les niveaux ne sont plus ceux de la partie enregistree\n fond1.jpg n'est plus la"},
};

class OldRecordingTest : public GameTest, public testing::WithParamInterface<OldRecordingCase> {};

TEST_P(OldRecordingTest, NamesTheFileThatIsGoneOrChanged) {
  const OldRecordingCase& old = GetParam();
  copy_bundled_levels(1);
  const std::string bytes = read_file(std::string(KEPT_RECORDINGS_DIR) + "/nivo1-lost-ball.pavrec");
  std::size_t stream_start = 0;
  RecordingHeader header;
  std::string refusal;
  ASSERT_TRUE(decode_header(bytes, stream_start, header, refusal)) << refusal;
  ASSERT_EQ(header.format, RECORDING_FORMAT_DIGESTS);
  old.spoil();
  const ReplayReport report = replay_recording(bytes, 1);
  EXPECT_EQ(report.message, old.message);
  EXPECT_EQ(report.refused, old.message[0] != 0);
}

INSTANTIATE_TEST_SUITE_P(EachCase, OldRecordingTest, testing::ValuesIn(OLD_RECORDING_CASES),
                         [](const testing::TestParamInfo<OldRecordingCase>& info) {
                           return std::string(info.param.name);
                         });

// An old recording cut anywhere, even inside the record of a file it read, ends as a cut
// recording does: never as levels that changed.
TEST_F(ReplayTest, AnOldRecordingCutAnywhereEndsAsACutRecording) {
  copy_bundled_levels(1);
  const std::string whole = read_file(std::string(KEPT_RECORDINGS_DIR) + "/nivo1-lost-ball.pavrec");
  std::size_t stream_start = 0;
  RecordingHeader header;
  std::string refusal;
  ASSERT_TRUE(decode_header(whole, stream_start, header, refusal)) << refusal;
  for (std::size_t cut = stream_start; cut < stream_start + 400 && cut < whole.size(); ++cut) {
    SCOPED_TRACE("cut at byte " + std::to_string(cut));
    const ReplayReport report = replay_recording(whole.substr(0, cut), 0);
    EXPECT_FALSE(report.refused) << report.message;
    EXPECT_EQ(report.ending, "end of the recording");
  }
}

}  // namespace

namespace {

// An installed game keeps its settings in the player's folder, which it makes when missing. Its
// recording replays for another player with no levels, no settings and no folders of the game:
// every answer comes from the recording, the same frames are shown and no folder is made.
using InstalledReplayTest = InstalledGameTest;

TEST_F(InstalledReplayTest, AnInstalledGamesRecordingReplaysForAnotherPlayerAndMakesNoFolder) {
  fs::current_path(data);
  write_small_level();
  fs::current_path(start);
  const std::string recording = root + "/game.pavrec";
  const GameRecord record = record_scripted_game(recording, short_game());
  ASSERT_TRUE(record.finished);
  ASSERT_TRUE(fs::exists(root + "/home/.config/pavolta/vitesse.txt")) << "the game was not played as installed";

  fs::remove_all(root + "/prefix");
  fs::remove_all(root + "/home");
  const std::string bytes = read_file(recording);
  const ReplayReport report = replay_recording(bytes, 1);  // on a fresh twin: no program folder, no home
  EXPECT_FALSE(report.refused) << report.message;
  EXPECT_EQ(report.digests, record.digests);
  EXPECT_FALSE(fs::exists(root + "/home")) << "the replay made the player's folders";
}

// A game played with --levels keeps its set: the replay plays that set, without being told and
// with neither the set nor any other level left on the disk.
TEST_F(ReplayTest, AGameOfALevelSetReplaysThatSetWithoutBeingToldOfIt) {
  const std::string root = folder;
  fs::create_directories(root + "/myset");
  fs::current_path(root + "/myset");
  write_small_level();
  fs::current_path(root);
  LevelSpec other;
  other.field_width = 640;
  write_file("nivo1.zor", level_bytes(other));  // the levels of the folder the game was started in
  game.level_set_folder = find_level_set("myset");
  ASSERT_EQ(game.level_set_folder, "myset/");
  const std::string recording = root + "/game.pavrec";
  const GameRecord record = record_scripted_game(recording, short_game());
  ASSERT_TRUE(record.finished);
  ASSERT_EQ(game.field_width, 800) << "the set was not played";

  fs::remove_all(root + "/myset");
  fs::remove(root + "/nivo1.zor");
  const ReplayReport report = replay_recording(read_file(recording), 1);  // a fresh game: no --levels
  EXPECT_FALSE(report.refused) << report.message;
  EXPECT_EQ(report.ending.find("ne suit plus"), std::string::npos) << report.ending;
  EXPECT_EQ(report.digests, record.digests);
}

}  // namespace

namespace {

// A player's level he may not read is passed over for the game's own; the replay is told so by
// the recording, not by the disk, and plays the same level. The recording keeps no folder of the
// player's: the replay names the level in the made-up folder it holds.
TEST_F(InstalledReplayTest, APlayersUnreadableLevelIsPassedOverAgainInTheReplay) {
  fs::current_path(data);
  write_small_level();
  fs::current_path(start);
  const std::string mine = players + "nivo1.zor";
  put(mine, level_bytes(level_of_width(1024)));
  EXPECT_EXIT(
      {
        become_a_player_who_cannot_read(root, mine);
        const GameRecord record = record_scripted_game(start + "game.pavrec", short_game());
        const int width = game.field_width;
        const ReplayReport report = replay_recording(read_file(start + "game.pavrec"), 1);
        std::fprintf(stderr, "width %d, %s\n", width, report.refused ? report.message.c_str() : "replayed");
        std::exit(record.finished && !report.refused && report.digests == record.digests ? 0 : 1);
      },
      testing::ExitedWithCode(0),
      "^pavolta : " + mine +
          " ne peut pas être lu, il est laissé de côté\n"
          "pavolta : /dossier-[0-9]+/.local/share/pavolta/nivo1.zor ne peut pas être lu, il est laissé de côté\n"
          "width 800, replayed\n$");
}

}  // namespace
