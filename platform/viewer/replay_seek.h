// Going anywhere in a replayed game, both ways: a first pass over the whole recording, run as
// fast as the game goes and showing nothing, finds where each level starts and each ball is lost
// and keeps a snapshot of the game and of the platform's state every SNAPSHOT_FRAMES frames; a seek
// goes back to the nearest snapshot before the frame and replays from there without showing
// anything. Used between two passes of the main loop, where no call is in progress.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/input/input_front.h"
#include "platform/recording/recording.h"
#include "platform/software/software.h"
#include "shell/state/game_state.h"

constexpr long long SNAPSHOT_FRAMES = 60;  // a second of play: the most a seek replays

// Everything a replayed game's next frame depends on, between two passes.
struct ReplaySnapshot {
  long long frame = 0;  // frames shown when it was taken
  GameState game;
  CompositorMark compositor;
  uint32_t random = 0;
  std::shared_ptr<const RecorderMark> recorder;
  InputFront input;
};

struct ReplayMark {
  long long frame;  // the frame it belongs to: a level's first frame, or the last frame before a ball was lost
  int level_number;
};

// What the first pass found.
struct ReplayMap {
  long long last_frame = 0;              // frames in the whole replay
  std::vector<ReplayMark> level_starts;  // the title's first frame (level 0) and each level's
  std::vector<ReplayMark> lost_balls;
  std::vector<ReplaySnapshot> snapshots;  // by frame, the first at frame 0
};

// Frames the replay has shown so far.
long long replay_frame();
// From a pass boundary right after start-up: the first pass over the whole replay, then back here.
void replay_map_make(ReplayMap& map);
// The replay stands right after frame `target` (clamped to 1 .. last_frame) was shown, which is in
// `shown`; the compositor is back in `mode`. Each pass run on the way shows nothing.
void replay_seek(const ReplayMap& map, long long target, Surface& shown, ComposeMode mode);
// The game and platform state as they stand now, or put back as a snapshot has them.
ReplaySnapshot replay_snapshot(bool with_screen);
void replay_return_to(const ReplaySnapshot& snapshot);
// What the snapshots take apart from each other (each its own game record and lists) and what the
// sprites and pictures they share take once.
struct SnapshotMemory {
  std::size_t own_bytes = 0;
  std::size_t shared_bytes = 0;
};
SnapshotMemory snapshot_memory(const ReplayMap& map);
