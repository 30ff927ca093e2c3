// The scripted player of the headless twin: it serves the ball and keeps the paddle under it,
// aiming each return a little off centre (now and then at an end, which turns the ball back)
// so the ball's path keeps changing. The play tests, the benchmarks and the level tool's check
// all play with it.
#pragma once

#include <functional>
#include <string>

struct PlayOutcome {
  int frames = 0;      // play passes run
  int balls_lost = 0;  // losses, each of which reloads the level
  int levels_cleared = 0;
  bool ended = false;           // the program ended (after the last level)
  std::string last_box;         // text of the last message box
  bool stalled = false;         // stopped early: no brick removed for the stall limit
  int frames_since_paddle = 0;  // passes since the ball last met the paddle
};

// Where the player aims its next return.
struct PlayerAim {
  int choice = 0;
  int last_dy = 0;
};

// Sets the bench's button and pointer motion for the next pass: serve, follow the ball, fire.
void steer_player(PlayerAim& aim);

// Copies level files into the current folder as nivo1.zor, nivo2.zor, ... in this order.
void install_levels(const std::string& folder, int first, int count);

// Start-up, the title screen and Space, on a fresh bench and game record; false if start-up ended the program.
bool start_game_from_title();

// Plays until `levels_to_clear` levels have been cleared, the program ends, `frame_limit` passes
// have run, or (stall_limit > 0) that many passes went by without a brick removed or a level change.
// every_thousand_frames, when given, hears how far the play has got after each thousand passes.
PlayOutcome play_levels(int levels_to_clear, int frame_limit, int stall_limit = 0,
                        const std::function<void(const PlayOutcome&)>& every_thousand_frames = {});
