// The replay viewer in figures, on a 10-minute game of the scripted player over the bundled
// levels: the first pass that maps the game and takes its snapshots, the time a seek takes to
// show a frame (median and worst over a table of targets, forwards and backwards) beside the same
// seeks made from the start of the game (the reference: no snapshots), and the memory the
// snapshots take. Usage: bench_seek GAME_FOLDER [FRAMES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "bench/support/long_game.h"
#include "platform/headless/headless.h"
#include "platform/recording/recording.h"
#include "platform/viewer/replay_seek.h"
#include "shell/main_loop.h"
#include "shell/state/game_state.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

struct SeekFigures {
  double median_ms = 0, worst_ms = 0;
};

SeekFigures time_seeks(const ReplayMap& map, const std::vector<long long>& targets) {
  std::vector<double> times;
  Surface shown;
  for (long long target : targets) {
    const auto start = std::chrono::steady_clock::now();
    replay_seek(map, target, shown, COMPOSE_EVERY_FRAME);
    times.push_back(seconds_since(start) * 1000);
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_seek GAME_FOLDER [FRAMES]\n");
    return 2;
  }
  const fs::path game_folder = fs::absolute(argv[1]);
  const int frames = argc > 2 ? std::atoi(argv[2]) : 36000;  // 10 minutes at 60 frames a second
  const fs::path folder = enter_copy_of_levels(game_folder, "seek");

  const ScriptedGame script = long_game(frames);
  headless_reset();
  reset_game_state();
  record_scripted_game("bench.pavrec", script);
  recording_reset();
  const std::string bytes = read_file("bench.pavrec");

  headless_reset();
  reset_game_state();
  std::string refusal;
  if (!replay_begin_bytes(bytes, refusal)) {
    std::fprintf(stderr, "bench_seek: %s\n", refusal.c_str());
    return 1;
  }
  start_up();
  ReplayMap map;
  const auto mapping = std::chrono::steady_clock::now();
  replay_map_make(map);
  const double map_seconds = seconds_since(mapping);

  // The first and last frames, each level's first, the frame after each lost ball, and others
  // anywhere, in an order that goes both ways.
  std::vector<long long> targets = {1, map.last_frame};
  for (const ReplayMark& start : map.level_starts) targets.push_back(start.frame);
  for (const ReplayMark& lost : map.lost_balls) targets.push_back(lost.frame + 1);
  std::mt19937 chance(11);
  while (targets.size() < 60) targets.push_back(1 + (long long)(chance() % uint32_t(map.last_frame)));
  std::shuffle(targets.begin(), targets.end(), chance);
  const SeekFigures seeks = time_seeks(map, targets);
  // The reference: the same viewer with no snapshot but the first, so every seek replays from the start.
  ReplayMap from_start = map;
  from_start.snapshots.resize(1);
  const std::vector<long long> some(targets.begin(), targets.begin() + 12);
  const SeekFigures reference = time_seeks(from_start, some);
  const SeekFigures same_targets = time_seeks(map, some);

  const SnapshotMemory memory = snapshot_memory(map);
  std::printf("game: %lld frames (%.1f minutes), %zu level starts, %zu balls lost, recording %zu bytes\n",
              map.last_frame, map.last_frame / 3600.0, map.level_starts.size(), map.lost_balls.size(), bytes.size());
  std::printf("first pass (map and snapshots): %.3f s, %zu snapshots, one every %lld frames\n", map_seconds,
              map.snapshots.size(), SNAPSHOT_FRAMES);
  std::printf("seek with snapshots, %zu targets: median %.2f ms, worst %.2f ms\n", targets.size(), seeks.median_ms,
              seeks.worst_ms);
  std::printf(
      "the same %zu targets: median %.2f ms, worst %.2f ms; from the start (reference): median %.2f ms, "
      "worst %.2f ms (%.0f x and %.0f x slower)\n",
      some.size(), same_targets.median_ms, same_targets.worst_ms, reference.median_ms, reference.worst_ms,
      reference.median_ms / same_targets.median_ms, reference.worst_ms / same_targets.worst_ms);
  std::printf(
      "snapshots' memory: %.2f MB of their own (%.1f KB each, the game record %zu bytes), %.2f MB of sprites "
      "and pictures shared with the game (counted once)\n",
      memory.own_bytes / 1e6, memory.own_bytes / 1e3 / double(map.snapshots.size()), sizeof(GameState),
      memory.shared_bytes / 1e6);
  leave_copy_of_levels(game_folder, folder);
  return 0;
}
