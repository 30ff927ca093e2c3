// The recording's file format alone: every record the recorder writes reads back as it was
// written, and a record cut anywhere reads as cut, never as another record.
#include "platform/recording/recording_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Checks the recording's encoder and decoder against each other in memory, with no game and no
// disk. One sample list feeds both tests: the first encodes a header and the whole list into one
// string and decodes it in the same order, the position moving on from call to call. The second
// encodes each sample alone and decodes its proper prefixes. A record added to the list is
// therefore covered by both tests.
Record tagged(int tag) {
  Record record;
  record.tag = tag;
  return record;
}

std::vector<Record> one_of_each() {
  std::vector<Record> records = {tagged(TAG_KEYS_SAME), tagged(TAG_FRAME), tagged(TAG_FOCUS_LOST)};
  Record keys = tagged(TAG_KEYS_CHANGED);
  keys.key_count = 3;
  keys.keys[0] = KEY_SPACE;
  keys.keys[1] = KEY_PAGE_DOWN;
  keys.keys[2] = 255;
  records.push_back(keys);
  // No motion, then x alone with the button, then y alone and negative, then both axes with values
  // far too large for one byte.
  for (const auto& [dx, dy, button] :
       std::vector<std::tuple<int, int, int>>{{0, 0, 0}, {5, 0, 1}, {0, -7, 0}, {-300000, 1 << 20, 1}}) {
    Record mouse = tagged(TAG_MOUSE);
    mouse.mouse_dx = dx;
    mouse.mouse_dy = dy;
    mouse.mouse_button = button;
    records.push_back(mouse);
  }
  Record tick = tagged(TAG_TICK);
  tick.tick_change = -17;
  records.push_back(tick);
  Record file = tagged(TAG_FILE_BYTES);
  file.file_name = "nivo1.zor";
  file.file_size = 5000;
  // The stored size counts the bytes before compression, 4000 here, and differs from the file size
  // of 5000 so that swapping the two fields would show.
  const std::string bytes(4000, 'z');
  file.stored_size = (long long)bytes.size();
  file.compressed = compress_bytes(bytes);
  records.push_back(file);
  Record missing = tagged(TAG_FILE_BYTES);
  missing.file_name = "fond1.jpg";
  // A size of -1 stands for a file that was not there; no bytes go with it.
  missing.file_size = -1;
  records.push_back(missing);
  Record setting = tagged(TAG_SETTING_OPENED);
  setting.file_name = "vitesse.txt";
  setting.setting_present = true;
  setting.setting = std::string("\x05", 1);
  records.push_back(setting);
  Record answer = tagged(TAG_ANSWER);
  answer.setting = "/un/dossier";
  records.push_back(answer);
  Record exists = tagged(TAG_EXISTS);
  exists.file_name = "nivo2.zor";
  exists.answer = 2;
  records.push_back(exists);
  Record folder = tagged(TAG_FOLDER);
  folder.answer = 1;
  records.push_back(folder);
  return records;
}

// Fields compared without a condition must come back at their defaults when the record's kind
// doesn't carry them, so a value decoded into the wrong field shows too.
void expect_same(const Record& read, const Record& written) {
  EXPECT_EQ(read.tag, written.tag);
  EXPECT_EQ(read.key_count, written.key_count);
  for (int i = 0; i < written.key_count; ++i) EXPECT_EQ(read.keys[i], written.keys[i]);
  EXPECT_EQ(read.mouse_dx, written.mouse_dx);
  EXPECT_EQ(read.mouse_dy, written.mouse_dy);
  EXPECT_EQ(read.mouse_button, written.mouse_button);
  EXPECT_EQ(read.tick_change, written.tick_change);
  EXPECT_EQ(read.file_name, written.file_name);
  if (written.tag == TAG_FILE_BYTES) {
    EXPECT_EQ(read.file_size, written.file_size);
    EXPECT_EQ(read.stored_size, written.stored_size);
    EXPECT_EQ(read.compressed, written.compressed);
  }
  EXPECT_EQ(read.setting, written.setting);
  if (written.tag == TAG_SETTING_OPENED) {
    EXPECT_EQ(read.setting_present, written.setting_present);
  }
  if (written.tag == TAG_EXISTS || written.tag == TAG_FOLDER) {
    EXPECT_EQ(read.answer, written.answer);
  }
}

TEST(RecordingFormat, EveryRecordReadsBackAsItWasWritten) {
  RecordingHeader header;
  header.game_version = "9.8.7";
  header.seed = -123456;
  std::string bytes = encode_header(header);
  const std::vector<Record> written = one_of_each();
  for (const Record& record : written) encode_record(record, bytes);

  std::size_t position = 0;
  RecordingHeader read_header;
  std::string refusal;
  ASSERT_TRUE(decode_header(bytes, position, read_header, refusal)) << refusal;
  EXPECT_EQ(read_header.format, RECORDING_FORMAT);
  EXPECT_EQ(read_header.game_version, "9.8.7");
  EXPECT_EQ(read_header.seed, -123456);
  for (const Record& record : written) {
    Record read;
    // Fatal, because after one failed decode the position no longer points at the next record and
    // later failures would mean nothing.
    ASSERT_EQ(decode_record(bytes, position, read), DECODE_OK) << "tag " << record.tag;
    expect_same(read, record);
  }
  Record after;
  EXPECT_EQ(decode_record(bytes, position, after), DECODE_END);

  std::string inflated;
  // Dereferenced unchecked: the list must keep one file record with a size of 0 or more. The size
  // test passes over the missing file.
  const Record& file = *std::find_if(written.begin(), written.end(),
                                     [](const Record& r) { return r.tag == TAG_FILE_BYTES && r.file_size >= 0; });
  ASSERT_TRUE(inflate_record(file, inflated));
  EXPECT_EQ(inflated, std::string(4000, 'z'));
}

TEST(RecordingFormat, ARecordCutAnywhereReadsAsCut) {
  for (const Record& record : one_of_each()) {
    std::string whole;
    encode_record(record, whole);
    // Starts at 1, since an empty string holds no record to cut; a record of a single byte gets no
    // pass.
    for (std::size_t length = 1; length < whole.size(); ++length) {
      const std::string cut = whole.substr(0, length);
      std::size_t position = 0;
      Record read;
      EXPECT_EQ(decode_record(cut, position, read), DECODE_CUT) << "tag " << record.tag << " cut at " << length;
      // A cut record leaves the position at its start.
      EXPECT_EQ(position, 0u);
    }
  }
}

}  // namespace
