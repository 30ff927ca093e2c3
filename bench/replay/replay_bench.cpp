// Recorded games in figures: the bytes a recording takes per frame, per minute and per hour of
// play at 60 frames per second, and the headless frames per second of the same scripted game
// played plainly (the reference), while recording, and replayed from its file.
// Usage: bench_replay GAME_FOLDER [FRAMES]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/headless/headless.h"
#include "shell/game_state.h"
#include "tests/replay/recorded_game.h"
#include "tests/support/harness.h"
#include "tools/replay/replay_run.h"

namespace {

namespace fs = std::filesystem;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Run {
  double seconds = 0;
  long long frames = 0;
};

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
  const fs::path folder = fs::temp_directory_path() / ("pavolta-bench-replay-" + std::to_string(getpid()));
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(game_folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("fond", 0) == 0 || (name.rfind("nivo", 0) == 0 && entry.path().extension() == ".zor"))
      fs::copy_file(entry.path(), folder / name);
  }
  fs::current_path(folder);

  ScriptedGame script;
  script.lose_ball_after = 2000;
  script.levels_to_reach = 16;
  script.frame_limit = frames;
  script.record = false;
  const Run plain = play(script, "");
  script.record = true;
  const Run recording = play(script, "bench.pavrec");
  const std::string bytes = read_file("bench.pavrec");
  const auto start = std::chrono::steady_clock::now();
  const ReplayReport report = replay_recording(bytes, 0);
  const Run replay = {seconds_since(start), report.frames};
  fs::current_path(game_folder);
  fs::remove_all(folder);

  const double per_frame = double(bytes.size()) / double(recording.frames);
  std::printf(
      "recording: %zu bytes for %lld frames: %.2f bytes a frame, %.1f KB a minute and %.2f MB an hour at 60 frames a "
      "second\n",
      bytes.size(), recording.frames, per_frame, per_frame * 3600 / 1000, per_frame * 216000 / 1e6);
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
