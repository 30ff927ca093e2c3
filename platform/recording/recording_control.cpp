// Starting a recording or a replay from a program that has a device layer: the recorder is given
// that layer's message box and exit, which a replay uses to stop.
#include <cstdio>

#include "platform/platform.h"
#include "platform/recording/recording.h"

namespace {

void exit_program(int status) { platform_exit(status); }

RecordingDevices device_layer() {
  RecordingDevices devices;
  devices.box = platform_message_box;
  devices.exit = exit_program;
  return devices;
}

}  // namespace

bool recording_begin(const char* path, std::string& error) {
  // Every recorded game is its own: the seed comes from the clock, as the game's would.
  return recording_begin_with(path, platform_tick_count(), device_layer(), error);
}

bool replay_begin_bytes(const std::string& bytes, std::string& refusal) {
  return replay_begin_with(bytes, device_layer(), refusal);
}

bool replay_begin(const char* path, std::string& refusal) {
  std::string bytes;
  return read_recording_file(path, bytes, refusal) && replay_begin_bytes(bytes, refusal);
}

int platform_record_to(const char* file_name) {
  std::string error;
  if (recording_begin(file_name, error)) return 1;
  std::fprintf(stderr, "pavolta: %s\n", error.c_str());
  return 0;
}

int platform_replay_from(const char* file_name) {
  std::string refusal;
  if (!replay_begin(file_name, refusal)) {
    platform_message_box(" AIE !!", refusal.c_str());
    return 0;
  }
  replay_set_live_escape_stops(true);
  return 1;
}
