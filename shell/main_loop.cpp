// The main loop: begin_level, the loop head and the frame top, the play frame's steps in their
// order, the title branch, and the pacing (flip, clear, frame delay). A step that requests
// begin_level abandons the rest of its pass: no drawing, flip or wait follows it.
#include "shell/main_loop.h"

#include "level/level.h"
#include "platform/platform.h"
#include "play/play.h"
#include "present/present.h"
#include "shell/display.h"
#include "shell/files/game_files.h"
#include "shell/settings.h"
#include "shell/state/game_state.h"

namespace {

constexpr int BALL_START_LIFT = 124;  // the ball's top edge above the field's bottom at every level (re)start

void show_frame_and_wait() {
  platform_flip();
  platform_clear_screen(0, 0, 0);
  platform_wait_ms(game.frame_delay);  // a negative delay from the file waits nothing
}

void enter_title() {
  game.title_shown = 1;
  start_title_ball();
  game.loop_entry = TITLE_LOOP;
  run_title_frame();
}

void play_frame() {
  draw_backdrop();
  if (game.brick_count > SPEED_BOOST_BRICKS) game.speed_boost = SPEED_BOOST;
  draw_stars();
  if (game.title_shown == 0) {
    enter_title();
    return;
  }
  draw_bricks();
  atom_step_all();

  platform_handle_event();
  keyboard_snapshot();
  mouse_read();

  if (game.launch_latch == 0) {
    game.ball_held = 1;
  } else {
    update_ball();
    if (restart_requested()) return;
  }
  update_paddle();
  missile_step();
  chime_step();
  draw_ball();
  draw_paddle();
  handle_display_keys();
  handle_speed_keys();
  handle_sound_key();
  draw_status_line();
  show_frame_and_wait();

  // Loop control. Escape released here can only happen when a pause ended with Escape held.
  const int escape_held = keyboard_key_held(KEY_ESCAPE);
  if (game.launch_latch == 1) {
    game.ball_held = 0;
    game.loop_entry = FRAME_TOP;
  } else {
    if (game.escape_was_held && !escape_held) end_program();
    game.loop_entry = LOOP_HEAD;
  }
  game.escape_was_held = escape_held;
}

}  // namespace

bool restart_requested() { return game.restart_code != RESTART_NONE; }

void begin_level() {
  if (game.restart_code == RESTART_SAME_LEVEL) {
    game.restart_code = RESTART_NONE;
    game.window_open = 1;
    load_level();
  }
  if (game.restart_code == RESTART_NEXT_LEVEL) {
    game.restart_code = RESTART_NONE;
    game.level_number += 1;
    game.level_file_name = level_file_name_for(game.level_number);
    game.window_open = 1;
    read_frame_delay();
    clear_power_ups();
    load_level();
    note_level_reached();  // only a level that loaded counts: after the last one the loader has ended the game
  }
  game.remaining_bricks = game.brick_count;
  game.ball_dy = -2;
  game.ball_y = game.field_height - BALL_START_LIFT;
  game.ball_x = game.paddle_x;
  // A ball that passed the bottom in the frame that cleared the last level must not cost the next one.
  game.ball_lost = 0;
  // Nor may a paddle contact found by the ball step of the abandoned frame: the paddle step that
  // would have answered it never ran, and the next attempt's first would bounce the resting ball.
  game.paddle_contact = 0;
  game.loop_entry = LOOP_HEAD;
}

void run_title_frame() {
  draw_stars();
  move_title_ball();
  keyboard_snapshot();
  handle_sound_key();
  draw_title_texts();
  title_start_key();
  if (restart_requested()) return;
  platform_flip();
  platform_clear_screen(0, 0, 0);
}

void run_pass_frame() {
  if (game.loop_entry == TITLE_LOOP) {
    run_title_frame();
  } else {
    if (game.loop_entry == LOOP_HEAD) game.launch_latch = mouse_button();
    play_frame();
  }
}

void run_pass() {
  run_pass_frame();
  if (restart_requested()) begin_level();
}

void run_game() {
  start_up();
  for (;;) {
    platform_between_passes();
    run_pass();
  }
}
