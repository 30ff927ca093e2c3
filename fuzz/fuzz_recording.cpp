// Fuzz target: any bytes as a recorded game. The header is read, every record decoded, and then
// the bytes are replayed through the device hooks the way the game reads them, until the replay
// ends through the headless twin's exit. A refusal or an early end is fine; nothing else is.
#include <cstdint>
#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/recording/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RecordingHeader header;
  std::size_t position = 0;
  std::string refusal;
  if (decode_header(bytes, position, header, refusal)) {
    Record record;
    while (decode_record(bytes, position, record) == DECODE_OK) record = Record();
  }

  headless_reset();
  if (!replay_begin_bytes(bytes, refusal)) return 0;
  // The reads of a play frame, in the game's order, with a level read now and then.
  try {
    for (int pass = 0; pass < 100000; ++pass) {
      if (pass % 500 == 0) file_open_read(pass == 0 ? "nivo1.zor" : "nivo2.zor");
      bool held[KEY_CODE_COUNT] = {};
      recording_keyboard(held);
      int x = 0, y = 0, button = 0;
      recording_mouse(x, y, button);
      if (pass % 97 == 0) platform_tick_count();
      recording_frame_shown();
    }
  } catch (const HeadlessExit&) {
  }
  close_all_files();
  return 0;
}
