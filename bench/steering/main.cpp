// How the steering speeds were chosen: the scripted player clears the first bundled levels with
// the mouse (the paddle goes anywhere in one frame), then with the paddle held to a top speed per
// frame, then with the real steering keys and the real stick of the headless twin, aiming where
// the mouse player aims. Printed per way of playing: the frames to clear each level and the balls
// lost, next to the mouse's figures.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "platform/input/input_front.h"
#include "platform/input/steering.h"
#include "shell/main_loop.h"
#include "shell/state/game_state.h"
#include "tools/player/scripted_player.h"

namespace {

namespace fs = std::filesystem;

enum Hands { MOUSE, CAPPED_MOUSE, KEYS, STICK };

struct Player {
  const char* name;
  Hands hands;
  int cap;  // CAPPED_MOUSE: the most pixels a frame
};

// What the hands do before a pass, from where the mouse player would put the pointer.
void steer(const Player& player, PlayerAim& aim) {
  HeadlessBench& b = bench();
  steer_player(aim);  // sets the wanted motion and the button
  const int wanted = b.pending_dx;
  b.pending_dy = 0;  // the free paddle's height is left alone: only the sideways speed is measured
  if (player.hands == MOUSE) return;
  if (player.hands == CAPPED_MOUSE) {
    b.pending_dx = std::clamp(wanted, -player.cap, player.cap);
    return;
  }
  b.pending_dx = 0;
  const bool serve = b.button != 0;
  b.button = 0;
  b.keys_held.clear();
  b.pad = PadReading();
  if (player.hands == KEYS) {
    // Let go when the next step would overshoot: a player eases off near the place.
    const int next = std::abs(input_front().steering.key_frames_x) + 1;
    const int step = std::min(KEY_STEER_TOP, KEY_STEER_FIRST + KEY_STEER_GAIN * (next - 1));
    if (wanted >= step / 2 + 1) b.keys_held.push_back(KEY_STEER_RIGHT);
    if (wanted <= -(step / 2 + 1)) b.keys_held.push_back(KEY_STEER_LEFT);
    // Space serves and fires: pressed afresh every other frame, as a player taps it.
    if (serve && bench().flips % 2 == 0) b.keys_held.push_back(KEY_SPACE);
  } else {
    b.pad.pads = 1;
    // The stick pushed in proportion to the distance, full at 32 pixels or more.
    const long push = long(wanted) * 32767 / 32;
    b.pad.stick_x = int(std::clamp(push, -32768L, 32767L));
    b.pad.south = serve;
  }
}

struct Figures {
  int frames = 0, balls_lost = 0, cleared = 0;
};

Figures play(const Player& player, int levels, int frame_limit) {
  char pattern[] = "/tmp/pavolta-bench-XXXXXX";
  const fs::path folder = mkdtemp(pattern);
  fs::current_path(folder);
  headless_reset();
  reset_game_state();
  install_levels(BUNDLED_LEVEL_DIR, 1, levels + 1);
  Figures figures;
  if (!start_game_from_title()) return figures;
  PlayerAim aim;
  try {
    while (figures.frames < frame_limit && game.level_number <= levels) {
      steer(player, aim);
      const int flips = bench().flips, level = game.level_number;
      const std::size_t sounds = bench().sounds.size();
      run_pass();
      ++figures.frames;
      if (bench().flips == flips && game.level_number == level)
        for (std::size_t i = sounds; i < bench().sounds.size(); ++i)
          if (bench().sounds[i].number == 2) ++figures.balls_lost;
      if (bench().sounds.size() > 4096) bench().sounds.clear();
      if (bench().waits.size() > 4096) bench().waits.clear();
      if (bench().texts.size() > 4096) bench().texts.clear();
      if (bench().random_requests.size() > 4096) bench().random_requests.clear();
    }
  } catch (const HeadlessExit&) {
  }
  figures.cleared = game.level_number - 1;
  fs::current_path(folder.parent_path());
  fs::remove_all(folder);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  const int levels = argc > 1 ? std::atoi(argv[1]) : 3;
  const int frame_limit = 200000;
  const Player players[] = {
      {"mouse (reference)", MOUSE, 0},
      {"mouse held to 6 px a frame", CAPPED_MOUSE, 6},
      {"mouse held to 8 px a frame", CAPPED_MOUSE, 8},
      {"mouse held to 10 px a frame", CAPPED_MOUSE, 10},
      {"mouse held to 12 px a frame", CAPPED_MOUSE, 12},
      {"mouse held to 14 px a frame", CAPPED_MOUSE, 14},
      {"mouse held to 16 px a frame", CAPPED_MOUSE, 16},
      {"mouse held to 20 px a frame", CAPPED_MOUSE, 20},
      {"steering keys", KEYS, 0},
      {"left stick", STICK, 0},
  };
  std::printf("first %d bundled levels, same seed and aim for every player; at most %d frames\n", levels, frame_limit);
  Figures reference;
  for (const Player& player : players) {
    const Figures f = play(player, levels, frame_limit);
    if (player.hands == MOUSE) reference = f;
    std::printf("%-30s %d levels cleared in %7d frames (%.2f x the mouse's %d), %3d balls lost (mouse %d)\n",
                player.name, f.cleared, f.frames, reference.frames ? double(f.frames) / reference.frames : 0.0,
                reference.frames, f.balls_lost, reference.balls_lost);
  }
  return 0;
}
