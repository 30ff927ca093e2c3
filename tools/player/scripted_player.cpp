// The scripted player: what it does before every pass of the main loop.
#include "tools/player/scripted_player.h"

#include <filesystem>

#include "platform/headless/headless.h"
#include "platform/input/input_front.h"
#include "platform/platform.h"
#include "present/present.h"
#include "shell/main_loop.h"
#include "shell/state/game_state.h"

namespace {

// Where the paddle centre sits relative to the ball centre at a return; the outer ones strike
// with an end of the paddle, which reverses the sideways step.
constexpr int AIM_OFFSETS[] = {0, 9, -9, 17, -17, 26, 4, -26, -4, 13, -13};
constexpr int AIM_COUNT = sizeof(AIM_OFFSETS) / sizeof(AIM_OFFSETS[0]);

int sign(int value) { return (value > 0) - (value < 0); }

// The offset for the next return; the end shots only away from the side walls, where the
// ball's path two frames ahead is not certain.
int aim_offset(const PlayerAim& aim) {
  const int offset = AIM_OFFSETS[aim.choice % AIM_COUNT];
  const bool near_wall = game.ball_x < 48 || game.ball_x > game.field_width - 80;
  if (near_wall && (offset > 20 || offset < -20)) return offset / 3;
  return offset;
}

}  // namespace

void steer_player(PlayerAim& aim) {
  HeadlessBench& b = bench();
  const bool in_play = game.launch_latch == 1 && game.ball_held == 0;
  // A new aim after every return from the paddle.
  if (aim.last_dy > 0 && game.ball_dy < 0) aim.choice += 1;
  aim.last_dy = game.ball_dy;

  // Serve at once; in play, keep firing while missiles are left.
  b.button = !in_play || game.missiles_left > 0;

  // The pointer set now places the paddle that the ball meets two moves later.
  const int step = game.ball_dx + sign(game.ball_dx) * game.speed_boost;
  const int ball_centre = game.ball_x + 2 * step + BALL_CENTRE;
  const int width = game.paddle_width > 0 ? game.paddle_width : SMALL_PADDLE_WIDTH;
  const int target = ball_centre - width / 2 - aim_offset(aim);
  b.pending_dx = target - input_front().pointer_x;
  // Free vertical movement would take the pointer's height: keep it at the usual paddle line.
  b.pending_dy = (game.field_height - PADDLE_LIFT) - input_front().pointer_y;
}

void install_levels(const std::string& folder, int first, int count) {
  namespace fs = std::filesystem;
  for (int i = 0; i < count; ++i) {
    const fs::path from = fs::path(folder) / ("nivo" + std::to_string(first + i) + ".zor");
    fs::copy_file(from, "nivo" + std::to_string(i + 1) + ".zor", fs::copy_options::overwrite_existing);
  }
}

bool start_game_from_title() {
  try {
    start_up();
    run_pass();  // the first pass branches to the title screen
    bench().keys_held = {KEY_SPACE};
    run_pass();
    bench().keys_held = {};
  } catch (const HeadlessExit&) {
    return false;
  }
  return true;
}

PlayOutcome play_levels(int levels_to_clear, int frame_limit, int stall_limit,
                        const std::function<void(const PlayOutcome&)>& every_thousand_frames) {
  PlayOutcome outcome;
  PlayerAim aim;
  const int first_level = game.level_number;
  int progress_frame = 0, progress_bricks = game.remaining_bricks, progress_level = game.level_number;
  try {
    while (outcome.frames < frame_limit && outcome.levels_cleared < levels_to_clear) {
      if (game.remaining_bricks != progress_bricks || game.level_number != progress_level) {
        progress_frame = outcome.frames;
        progress_bricks = game.remaining_bricks;
        progress_level = game.level_number;
      }
      if (stall_limit > 0 && outcome.frames - progress_frame > stall_limit) {
        outcome.stalled = true;
        break;
      }
      steer_player(aim);
      const int sounds_before = int(bench().sounds.size());
      const int flips_before = bench().flips, level_before = game.level_number;
      run_pass();
      ++outcome.frames;
      // A lost ball abandons its frame (no flip) and keeps the level; its sound tells it from a
      // title pass. The piercing ball's sound, the same number, comes in frames that are shown.
      const bool abandoned = bench().flips == flips_before && game.level_number == level_before;
      outcome.frames_since_paddle += 1;
      for (int i = sounds_before; i < int(bench().sounds.size()); ++i) {
        if (abandoned && bench().sounds[i].number == SOUND_BALL_LOST) ++outcome.balls_lost;
        if (bench().sounds[i].number == SOUND_PADDLE_BOUNCE) outcome.frames_since_paddle = 0;
      }
      outcome.levels_cleared = game.level_number - first_level;
      // Records grow with every frame; a long game keeps only what the player reads.
      if (bench().sounds.size() > 4096) bench().sounds.clear();
      if (bench().random_requests.size() > 4096) bench().random_requests.clear();
      if (bench().waits.size() > 4096) bench().waits.clear();
      if (bench().texts.size() > 4096) bench().texts.clear();
      if (every_thousand_frames && outcome.frames % 1000 == 0) every_thousand_frames(outcome);
    }
  } catch (const HeadlessExit&) {
    outcome.ended = true;
    outcome.levels_cleared += 1;  // only clearing the last level ends a game the player does not quit
  }
  if (!bench().boxes.empty()) outcome.last_box = bench().boxes.back().text;
  return outcome;
}
