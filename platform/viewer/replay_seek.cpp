// Snapshots of a replayed game and seeking between them. Passes are run here as the main loop
// runs them (run_pass_frame, then begin_level when a step asked for it), with the devices told to
// show nothing; whatever ends the game on the way (the recording's end, the game's own end, a
// refused recording) unwinds back here from the device layer's exit.
#include "platform/viewer/replay_seek.h"

#include <algorithm>
#include <climits>
#include <set>

#include "platform/platform.h"
#include "shell/main_loop.h"

namespace {

// Runs passes, hidden, until `done` says so or the game ends; what each pass found is given to `seen`.
// `last_frame` is the frame the passes go to: its texts are drawn.
template <typename Done, typename Seen>
void run_hidden(long long last_frame, Done done, Seen seen) {
  bool& hidden = replay_frames_hidden();
  hidden = true;
  try {
    while (!done()) {
      replay_texts_hidden() = replay_frame() + 1 < last_frame;
      const bool title = game.loop_entry == TITLE_LOOP || game.title_shown == 0;
      const int level_before = game.level_number;
      const long long frames_before = replay_frame();
      run_pass_frame();
      const bool ball_lost = !title && game.restart_code == RESTART_SAME_LEVEL;
      if (restart_requested()) begin_level();
      seen(frames_before, title, level_before, ball_lost && game.level_number == level_before);
    }
  } catch (...) {
    // The replay or the game ended: the caller goes back to a snapshot.
  }
  hidden = false;
  replay_texts_hidden() = false;
}

}  // namespace

long long replay_frame() { return replay_end().frames; }

ReplaySnapshot replay_snapshot(bool with_screen) {
  ReplaySnapshot snapshot;
  snapshot.frame = replay_frame();
  snapshot.game = game;
  snapshot.compositor = compositor_mark(with_screen);
  snapshot.random = random_generator_state();
  snapshot.recorder = recorder_mark();
  snapshot.input = input_front();
  return snapshot;
}

void replay_return_to(const ReplaySnapshot& snapshot) {
  game = snapshot.game;
  compositor_return_to(snapshot.compositor);
  random_generator_set_state(snapshot.random);
  recorder_return_to(*snapshot.recorder);
  input_front() = snapshot.input;
}

void replay_map_make(ReplayMap& map) {
  map = ReplayMap();
  set_compose_mode(COMPOSE_NOTHING);
  map.snapshots.push_back(replay_snapshot(true));
  int level_shown = -1;
  run_hidden(
      LLONG_MAX, [] { return false; },
      [&](long long frames_before, bool title, int level_before, bool ball_lost) {
        const long long frame = replay_frame();
        if (frame != frames_before) {
          const int level = title ? 0 : level_before;
          if (level != level_shown) map.level_starts.push_back({frame, level});
          level_shown = level;
          // Right after a frame is shown the next one starts on a clear: a snapshot there
          // needs no pixels.
          if (frame - map.snapshots.back().frame >= SNAPSHOT_FRAMES) map.snapshots.push_back(replay_snapshot(false));
        } else if (ball_lost) {
          map.lost_balls.push_back({frame, level_before});
        }
      });
  map.last_frame = std::max(replay_frame(), map.snapshots.back().frame);
  replay_return_to(map.snapshots.front());
  set_compose_mode(COMPOSE_EVERY_FRAME);
}

void replay_seek(const ReplayMap& map, long long target, Surface& shown, ComposeMode mode) {
  target = std::clamp(target, 1LL, std::max(1LL, map.last_frame));
  // The last snapshot taken before the target was shown.
  auto after = std::upper_bound(map.snapshots.begin(), map.snapshots.end(), target - 1,
                                [](long long frame, const ReplaySnapshot& s) { return frame < s.frame; });
  const ReplaySnapshot& from = *(after == map.snapshots.begin() ? after : after - 1);
  // Frames on the way are kept as drawings and worked out only for the target.
  set_compose_mode(COMPOSE_WHEN_LOOKED_AT);
  replay_return_to(from);
  run_hidden(
      target, [&] { return replay_frame() >= target; }, [](long long, bool, int, bool) {});
  copy_surface(shown, shown_frame());
  set_compose_mode(mode);
}

namespace {

// What a game record holds outside itself: its tables and names.
std::size_t game_record_heap_bytes(const GameState& g) {
  std::size_t bytes = 0;
  for (const std::vector<int32_t>* table :
       {&g.brick_x, &g.brick_y, &g.brick_type, &g.atom_x, &g.atom_y, &g.atom_active, &g.atom_paddle_contact,
        &g.atom_ball_contact, &g.atom_missile_contact, &g.star_x, &g.star_y, &g.star_offset})
    bytes += table->capacity() * sizeof(int32_t);
  for (const std::string* name : {&g.data_folder, &g.bundled_folder, &g.player_level_folder, &g.settings_folder,
                                  &g.level_set_folder, &g.level_set_record, &g.level_file_name, &g.backdrop_file_name})
    bytes += name->capacity();
  for (const auto* told : {&g.unreadable_levels_told, &g.refused_backdrops_told})
    for (const std::string& name : *told) bytes += sizeof name + name.capacity();
  return bytes;
}

}  // namespace

SnapshotMemory snapshot_memory(const ReplayMap& map) {
  SnapshotMemory memory;
  std::set<const void*> counted;
  const auto share = [&](const std::shared_ptr<Surface>& surface) {
    if (surface && counted.insert(surface.get()).second)
      memory.shared_bytes += sizeof(Surface) + surface->pixels.capacity() * sizeof(uint32_t);
  };
  for (const ReplaySnapshot& s : map.snapshots) {
    memory.own_bytes += sizeof s - sizeof s.compositor + compositor_mark_own_bytes(s.compositor);
    memory.own_bytes += recorder_mark_bytes(*s.recorder);
    memory.own_bytes += game_record_heap_bytes(s.game);
    if (s.compositor.screen) memory.own_bytes += s.compositor.screen->pixels.capacity() * sizeof(uint32_t);
    for (const auto& [number, sprite] : s.compositor.sprites) share(sprite);
    for (const auto& [number, picture] : s.compositor.pictures) share(picture);
  }
  return memory;
}
