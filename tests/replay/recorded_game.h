// Recording games on the headless twin for the replay tests: a scripted player serves, follows
// the ball, lets one ball go on purpose and can press keys, while every shown frame's digest is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RecordedLevel {
  int level_number = 0;  // 0: the title screen
  int frames = 0;
  int balls_lost = 0;
  bool operator==(const RecordedLevel&) const = default;
};

struct ScriptedGame {
  int lose_ball_after = -1;        // frames of play after which one ball is let go (-1: never)
  int levels_to_reach = 1;         // play until this level is entered...
  int frames_in_last_level = 300;  // ...and this many frames of it are shown
  int page_up_frames = 0;          // frames with PageUp held, from the first play frame
  bool end_with_escape = true;     // else the recording simply stops, as when the game is killed
  bool continue_with_c = false;    // leave the title with C (continue from the record) instead of Space
  bool silenced = false;           // M tapped on the title screen: the whole game is played without sound
  int frame_limit = 200000;
  bool record = true;  // false: the same game played without a recording, for comparison
};

struct GameRecord {
  bool finished = false;          // the script ran to its end
  std::vector<uint64_t> digests;  // of every frame shown, title included
  std::vector<RecordedLevel> levels;
  long long sounds = 0;
  uint64_t sounds_digest = 0;  // as the replay tool takes it
  bool capsule_fell = false;
  bool power_up_caught = false;
};

// Records the game into `path` from start-up on (the bench must be fresh and the levels in place).
GameRecord record_scripted_game(const std::string& path, const ScriptedGame& script);
