// The recorded game's file format, without the game: the header, the records and their limits,
// how each is written and read. A damaged or foreign file is refused or read up to the damage,
// never trusted. The recorder (recording.h) decides what is recorded when; the replay tool and
// the fuzzer read recordings with this alone.
//
// The file, little-endian; "name" is a length byte and that many bytes, "signed" a zigzag varint,
// "count" a plain varint:
//   header  magic "PAVREC\x1a\n", format (2 bytes), game version (name), seed (4 bytes)
//   stream  one record per device read, in the game's order, each a tag byte then its fields:
//           0x01 snapshot, no key changed | 0x02 snapshot: count, the scan codes that changed
//           0x10-0x17 mouse reading: pointer moves (signed, when flagged), button in the flags
//           0x20 a frame shown | 0x30 the clock read: its change (signed)
//           0x41 a data file read, when its bytes are new under its name (a file without its folder):
//                name, size (signed, -1 missing); when there: bytes given (count), their zlib
//                stream's length (count), the zlib stream
//           0x51 a settings file opened: name, 0 it could not be or 1, then its first bytes (name form)
//           0x60 the focus asked about and found lost (nothing is recorded while the window has it)
//           0x70 whether a file is there: name, 0 or 1 | 0x71 a folder made: 0 or 1
//           0x72 the program's folder or an environment variable asked for: its text (count, bytes)
// Format 1, still replayed, had in its header after the seed the first settings file opened for
// update (state, 0 when empty else 1, first byte: 1 byte each) and the first file read (name, size
// (signed), FNV-1a digest (8 bytes)); its stream had 0x40 a data file read (name, size (signed),
// digest (8 bytes)) and 0x50 a settings file read (0 or 1, its first bytes (name form)) instead of
// 0x41 and 0x51, and no 0x70 or 0x71.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/keys.h"
#include "platform/platform.h"

constexpr char RECORDING_MAGIC[8] = {'P', 'A', 'V', 'R', 'E', 'C', 0x1a, '\n'};
constexpr int RECORDING_FORMAT = 2;          // written: every file the game read travels in the recording
constexpr int RECORDING_FORMAT_DIGESTS = 1;  // still replayed: files known by their digests, read from the disk
constexpr long long RECORDING_SIZE_LIMIT = FILE_READ_LIMIT;  // read whole, as any file: about 250 hours of play
constexpr long long ANSWER_LIMIT = 4096;                     // bytes of a folder or variable kept: a path is shorter
constexpr std::size_t SETTING_LIMIT = 64;                    // bytes of a settings file kept: the game's need far fewer
constexpr std::size_t NAME_LIMIT = 255;                      // names are stored behind one length byte
// The bytes of files a recording may carry in all, once unpacked: the game through the 16 bundled
// levels carries 10.4 MB, and one 4096 x 4096 BMP backdrop (48 MB) fits beside them.
constexpr long long RECORDING_FILES_LIMIT = 64LL << 20;

// Stream record tags. A mouse tag carries flags in its low bits.
enum RecordTag : uint8_t {
  TAG_KEYS_SAME = 0x01,       // keyboard snapshot, no key changed
  TAG_KEYS_CHANGED = 0x02,    // keyboard snapshot: count, then each scan code that went down or up
  TAG_MOUSE = 0x10,           // mouse reading; +1 x moved, +2 y moved, +4 button down
  TAG_FRAME = 0x20,           // a flip: one frame shown
  TAG_TICK = 0x30,            // the millisecond clock was read: change since the last reading
  TAG_FILE = 0x40,            // format 1: a file was read: name, size (-1 missing), digest
  TAG_FILE_BYTES = 0x41,      // a file was read: name, size (-1 missing), its bytes compressed
  TAG_SETTING = 0x50,         // format 1: a settings file was opened for reading: present, its first bytes
  TAG_SETTING_OPENED = 0x51,  // a settings file was opened: name, whether it opened, its first bytes
  TAG_FOCUS_LOST = 0x60,      // the window was asked about its focus and had lost it (a kept focus is not recorded)
  TAG_EXISTS = 0x70,          // whether a file was there: name, answer
  TAG_FOLDER = 0x71,          // a folder was made: answer
  TAG_ANSWER = 0x72,          // the program's folder or an environment variable was asked for: the text
};
constexpr uint8_t MOUSE_X_MOVED = 1, MOUSE_Y_MOVED = 2, MOUSE_BUTTON_DOWN = 4;

// What the header says.
struct RecordingHeader {
  int format = 0;
  std::string game_version;
  int32_t seed = 0;
  // Format 1 only: the first settings file opened for update (SETTING_* below), and the first file read.
  int setting_state = 0;
  int setting_byte = 0;  // first byte, 0..255, when the file had one
  bool setting_empty = true;
  std::string first_file;          // the first file the game read
  long long first_file_size = -1;  // -1: it was missing
  uint64_t first_file_digest = 0;
};
enum { SETTING_NOT_OPENED = 0, SETTING_OPENED = 1, SETTING_UNOPENABLE = 2 };

// One decoded stream record.
struct Record {
  int tag = 0;        // RecordTag, TAG_MOUSE without its flags
  int key_count = 0;  // TAG_KEYS_CHANGED
  uint8_t keys[KEY_CODE_COUNT] = {};
  int mouse_dx = 0, mouse_dy = 0, mouse_button = 0;
  int tick_change = 0;
  std::string file_name;         // TAG_FILE, TAG_FILE_BYTES, TAG_SETTING_OPENED, TAG_EXISTS
  bool setting_present = false;  // TAG_SETTING, TAG_SETTING_OPENED: the file was there; TAG_EXISTS, TAG_FOLDER: yes
  int answer = 0;                // TAG_EXISTS: what file_exists said; TAG_FOLDER: 1 yes
  std::string setting;           // TAG_SETTING, TAG_SETTING_OPENED: what it held (its first bytes)
  long long file_size = -1;
  uint64_t file_digest = 0;   // TAG_FILE
  long long stored_size = 0;  // TAG_FILE_BYTES: the bytes the game got (its first FILE_READ_LIMIT)
  std::string compressed;     // TAG_FILE_BYTES: those bytes, compressed with zlib
};

enum DecodeResult { DECODE_OK, DECODE_END, DECODE_CUT, DECODE_BAD };

// FNV-1a, 64 bits.
uint64_t digest_bytes(const void* data, std::size_t size, uint64_t digest = 0xcbf29ce484222325ULL);
std::string recording_game_version();
// Reads the header at the start of `bytes`; false with a French refusal text when it is not a readable one.
bool decode_header(const std::string& bytes, std::size_t& position, RecordingHeader& header, std::string& refusal);
// The bytes the files carried by the stream from `position` on say they unpack to, added up, before any is unpacked.
long long carried_file_bytes(const std::string& bytes, std::size_t position);
// The record at `position`, which moves past it; DECODE_CUT when the bytes end inside it.
DecodeResult decode_record(const std::string& bytes, std::size_t& position, Record& record);
// The file's start for this header, as the game writes it (format 2).
std::string encode_header(const RecordingHeader& header);
// A record of format 2 onto the end of `out`: its tag, then the fields that tag has.
void encode_record(const Record& record, std::string& out);
// A file's bytes as a record carries them (zlib), and back; false when the stream is damaged or does not give
// exactly the stored size.
std::string compress_bytes(const std::string& bytes);
bool inflate_record(const Record& record, std::string& bytes);
// The whole recording file at `path`, refused with a French text when it cannot be opened or is
// larger than a recording may be (a file that says so is not read at all).
bool read_recording_file(const char* path, std::string& bytes, std::string& refusal);

// The texts a refused recording is shown with.
extern const char* const RECORDING_DAMAGED;
extern const char* const RECORDING_TOO_BIG;
