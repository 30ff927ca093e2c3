// Replaying a recorded game on the headless twin as fast as it goes, and the figures that tell
// one replay from another: per level the frames shown, the balls lost and the last frame's digest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/software/software.h"

struct LevelFigures {
  int level_number = 0;  // 0: the title screen
  std::string level_file;
  int frames = 0;  // frames shown
  int balls_lost = 0;
  uint64_t final_digest = 0;  // back buffer of the level's last frame
};

struct ReplayReport {
  bool refused = false;  // not replayed, or stopped: the message says why
  std::string message;
  std::string ending;            // how the replay ended
  std::string recorded_version;  // of the game that recorded it
  std::vector<LevelFigures> levels;
  long long frames = 0;
  std::vector<std::string> boxes;  // "title | text" of every box shown
  long long sounds = 0;            // sounds played
  uint64_t sounds_digest = 0;      // of every sound's number and the frame it came in
  std::vector<uint64_t> digests;   // every `digest_every`-th frame's, in order
  Surface kept_frame;  // the frame ReplayStops::keep asked for, as the window shows it; empty when not reached
};

// Where a replay stops early, and the frame it keeps whole: 0 for neither.
struct ReplayStops {
  long long until = 0;  // the replay stops once this frame is shown
  long long keep = 0;   // this frame's picture is kept in the report
  // Draws the game's texts on the frames, as the window does; without it frames have none.
  void (*draw_text)(int x, int y, uint32_t colour, const std::string& utf8_text) = nullptr;
};

// The digest of the frame the last flip showed.
uint64_t frame_digest();
// `digest` taken on over the sounds recorded from this index of the bench's record on.
uint64_t add_sounds(uint64_t digest, std::size_t first_record);
// A fresh game on a fresh headless twin, replayed from these bytes to their end.
ReplayReport replay_recording(const std::string& bytes, int digest_every, const ReplayStops& stops = ReplayStops());
// The report as the replay tool prints it, one line per figure.
std::string report_text(const ReplayReport& report, int digest_every);
