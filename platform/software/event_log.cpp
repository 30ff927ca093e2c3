// A plain-text log of what the game asked of the platform, frame by frame, for the tests that
// hold two runs of one game side by side (the window and the headless twin): PAVOLTA_EVENT_LOG
// names the file. Each line is the number of frames shown so far and one event: a random draw
// with its range and value, a sound played, a file read. Nothing is written without the variable.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/software/software.h"

namespace {

struct EventLog {
  bool checked = false;
  std::FILE* file = nullptr;
  long long frames = 0;
};

EventLog& event_log() {
  static EventLog log;
  if (!log.checked) {
    log.checked = true;
    const char* name = std::getenv("PAVOLTA_EVENT_LOG");
    if (name && *name) log.file = std::fopen(name, "w");
  }
  return log;
}

}  // namespace

// What the replay viewer runs unseen on its way to a frame is not the game's run: it is left out.
void log_event(const std::string& event) {
  EventLog& log = event_log();
  if (!log.file || replay_frames_hidden()) return;
  std::fprintf(log.file, "%lld %s\n", log.frames, event.c_str());
  std::fflush(log.file);
}

void log_frame_shown() {
  if (!replay_frames_hidden()) event_log().frames += 1;
}
