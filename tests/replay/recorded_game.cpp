// The scripted recorder: start-up, the title screen, Space, then the scripted player pass by pass.
#include "tests/replay/recorded_game.h"

#include "platform/headless/headless.h"
#include "platform/input/input_front.h"
#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "present/present.h"
#include "shell/main_loop.h"
#include "shell/state/game_state.h"
#include "tools/player/scripted_player.h"
#include "tools/replay/replay_run.h"

namespace {

// Title frames are filed under level 0. A new entry starts only when the number differs from the
// last one, so a level met again later gets a second entry; callers can rely on levels.back()
// afterwards.
void note_level(GameRecord& record, bool title) {
  const int number = title ? 0 : game.level_number;
  if (record.levels.empty() || record.levels.back().level_number != number) record.levels.push_back({number, 0, 0});
}

// The paddle goes to the side away from the ball.
void let_ball_go() {
  HeadlessBench& b = bench();
  b.button = 0;
  // With a field 800 wide and the ball at 300, the target is 799; a pointer at 400 then needs a
  // relative move of 399.
  const int away = game.ball_x < game.field_width / 2 ? game.field_width - 1 : 0;
  b.pending_dx = away - input_front().pointer_x;
  b.pending_dy = 0;
}

// While the ball climbs far from the paddle, the paddle goes for a falling capsule instead.
void chase_capsule() {
  HeadlessBench& b = bench();
  if (game.capsule_kind == CAPSULE_NONE || game.ball_dy > 0 || game.ball_y > game.field_height / 2) return;
  const int width = game.paddle_width > 0 ? game.paddle_width : SMALL_PADDLE_WIDTH;
  // Replaces the move already pending. A capsule at 200 and a paddle 60 wide put the pointer at
  // 186, half a paddle left of 216.
  b.pending_dx = game.capsule_x + 16 - width / 2 - input_front().pointer_x;
}

}  // namespace

GameRecord record_scripted_game(const std::string& path, const ScriptedGame& script) {
  GameRecord record;
  std::string error;
  if (script.record && !recording_begin(path.c_str(), error)) return record;
  HeadlessBench& b = bench();
  PlayerAim aim;
  int play_frames = 0, frames_in_level = 0, balls_lost = 0;
  try {
    start_up();
    for (int pass = 0; pass < script.frame_limit; ++pass) {
      const bool title = game.loop_entry == TITLE_LOOP || game.title_shown == 0;  // the first pass shows the title
      b.keys_held.clear();
      if (title && pass > 20) b.keys_held.push_back(script.continue_with_c ? KEY_C : KEY_SPACE);
      if (title && pass == 5 && script.silenced) b.keys_held.push_back(KEY_M);
      if (!title) {
        // Only the first ball is given up: once balls_lost rises, steering resumes. A negative
        // lose_ball_after turns this off.
        if (balls_lost == 0 && script.lose_ball_after >= 0 && play_frames >= script.lose_ball_after)
          let_ball_go();
        else
          steer_player(aim), chase_capsule();
        if (play_frames < script.page_up_frames) b.keys_held.push_back(KEY_PAGE_UP);
        // frames_in_level counts passes, not shown frames, so a pass that loses a ball counts too.
        if (game.level_number >= script.levels_to_reach && frames_in_level >= script.frames_in_last_level) {
          if (!script.end_with_escape) {
            recording_finish();
            record.finished = true;
            break;
          }
          b.keys_held.push_back(KEY_ESCAPE);
        }
      }
      const int flips_before = b.flips, level_before = game.level_number;
      const std::size_t sounds_before = b.sounds.size();
      run_pass_frame();
      // Must be read before begin_level, which resets restart_code.
      const bool ball_lost = !title && game.restart_code == RESTART_SAME_LEVEL;
      if (restart_requested()) begin_level();
      record.sounds += (long long)(b.sounds.size() - sounds_before);
      record.sounds_digest = add_sounds(record.sounds_digest, sounds_before);
      // An abandoned pass does not flip, so it adds no digest; the digests therefore match the sum
      // of the levels' frame counts.
      if (b.flips != flips_before) {
        note_level(record, title);
        record.levels.back().frames += 1;
        record.digests.push_back(frame_digest());
        if (!title) ++play_frames;
      } else if (ball_lost && game.level_number == level_before) {
        note_level(record, false);
        record.levels.back().balls_lost += 1;
        ++balls_lost;
      }
      frames_in_level = game.level_number == level_before ? frames_in_level + 1 : 0;
      if (game.capsule_kind != CAPSULE_NONE) record.capsule_fell = true;
      if (game.big_paddle_bounces > 0 || game.autopilot_bounces > 0 || game.free_paddle_bounces > 0 ||
          game.missiles_left > 0 || game.slow_hits > 0 || game.ball_kind != BALL_NORMAL)
        record.power_up_caught = true;
      // Trimmed only after this pass's sounds are counted and digested; clearing earlier would
      // leave sounds_before past the end of the list. The next pass takes a fresh start index.
      if (b.sounds.size() > 4096) b.sounds.clear();
      for (auto* list : {&b.waits, &b.random_requests})
        if (list->size() > 4096) list->clear();
      if (b.texts.size() > 4096) b.texts.clear();
    }
  } catch (const HeadlessExit&) {
    // An exit by the game counts as finished, while running out of frame_limit does not set the
    // flag.
    record.finished = true;
  }
  return record;
}
