// Recorded games in figures: the bytes a recording takes, split into the files it carries and the
// inputs per frame, per minute and per hour of play at 60 frames per second, and the headless
// frames per second of the same scripted game played plainly (the reference), while recording,
// and replayed from its file. With FRAMES large enough the player clears the 16 bundled levels.
// Usage: bench_replay GAME_FOLDER [FRAMES]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/support/long_game.h"
#include "platform/headless/headless.h"
#include "platform/recording/recording.h"
#include "shell/state/game_state.h"
#include "tests/support/harness.h"
#include "tools/replay/replay_run.h"

namespace {

namespace fs = std::filesystem;

// Holds one timed pass: play() takes the frames from the recorder's digests, main takes them from
// the replay report, so the two counts can be checked against each other.
struct Run {
  double seconds = 0;
  long long frames = 0;
};

struct Carried {
  std::size_t files = 0, bytes = 0;  // the file records and their bytes, tags and names included
  long long unpacked = 0;            // what the files unpack to, which a replay holds
};

Carried files_carried(const std::string& recording) {
  Carried carried;
  std::size_t at = 0;
  RecordingHeader header;
  std::string refusal;
  if (!decode_header(recording, at, header, refusal)) return carried;
  carried.unpacked = carried_file_bytes(recording, at);
  Record record;
  for (std::size_t start = at; decode_record(recording, at, record) == DECODE_OK; start = at)
    if (record.tag == TAG_FILE_BYTES) {
      carried.files += 1;
      carried.bytes += at - start;
    }
  return carried;
}

// Both resets come before the clock starts, so each run begins from the same state and their cost
// is not timed.
Run play(const ScriptedGame& script, const std::string& file) {
  headless_reset();
  reset_game_state();
  const auto start = std::chrono::steady_clock::now();
  const GameRecord record = record_scripted_game(file, script);
  return {seconds_since(start), (long long)record.digests.size()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_replay GAME_FOLDER [FRAMES]\n");
    return 2;
  }
  const fs::path game_folder = fs::absolute(argv[1]);
  const int frames = argc > 2 ? std::atoi(argv[2]) : 20000;
  const fs::path folder = enter_copy_of_levels(game_folder, "replay");

  ScriptedGame script = long_game(frames);
  script.record = false;
  const Run plain = play(script, "");
  script.record = true;
  const Run recording = play(script, "bench.pavrec");
  const std::string bytes = read_file("bench.pavrec");
  const auto start = std::chrono::steady_clock::now();
  const ReplayReport report = replay_recording(bytes, 0);
  const Run replay = {seconds_since(start), report.frames};
  leave_copy_of_levels(game_folder, folder);

  const Carried carried = files_carried(bytes);
  const double per_frame = double(bytes.size() - carried.bytes) / double(recording.frames);
  std::printf(
      "recording: %zu bytes for %lld frames, levels %d to %d: %zu bytes in %zu files carried (compressed; %lld "
      "bytes unpacked, of the %lld a replay takes), %zu bytes of inputs\n",
      bytes.size(), recording.frames, 1, report.levels.empty() ? 1 : report.levels.back().level_number, carried.bytes,
      carried.files, carried.unpacked, RECORDING_FILES_LIMIT, bytes.size() - carried.bytes);
  std::printf(
      "inputs: %.2f bytes a frame, %.1f KB a minute and %.2f MB an hour at 60 frames a second; an hour of play over "
      "these levels: %.2f MB\n",
      per_frame, per_frame * 3600 / 1000, per_frame * 216000 / 1e6, (carried.bytes + per_frame * 216000) / 1e6);
  std::printf("plain play (reference): %lld frames in %.2f s, %.0f frames a second\n", plain.frames, plain.seconds,
              plain.frames / plain.seconds);
  std::printf("while recording:        %lld frames in %.2f s, %.0f frames a second (%.2f x the reference)\n",
              recording.frames, recording.seconds, recording.frames / recording.seconds,
              (recording.frames / recording.seconds) / (plain.frames / plain.seconds));
  std::printf("replayed from the file: %lld frames in %.2f s, %.0f frames a second (%.2f x the reference)%s\n",
              replay.frames, replay.seconds, replay.frames / replay.seconds,
              (replay.frames / replay.seconds) / (plain.frames / plain.seconds), report.refused ? " REFUSED" : "");
  return report.refused || replay.frames != recording.frames ? 1 : 0;
}
