// Recorded games: the file format, the writer that puts every whole frame on disk as soon as it
// is shown, and the reader that answers the device reads of a replay from the file. A damaged or
// foreign file is refused or played up to the damage, never trusted.
//
// A recording carries every file the game read, so it replays anywhere: a replay looks nothing up.
// What those files say they unpack to is added up before any is unpacked, and held to
// RECORDING_FILES_LIMIT: a few kilobytes of zlib must not cost a replay gigabytes.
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
#include "platform/recording/recording.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/software/software.h"

namespace {

constexpr long long ANSWER_LIMIT = 4096;   // bytes of a folder or variable kept: a path is shorter
constexpr std::size_t SETTING_LIMIT = 64;  // bytes of a settings file kept: the game's need far fewer
constexpr std::size_t NAME_LIMIT = 255;    // names are stored behind one length byte

const char* const NOT_A_RECORDING = "Ce fichier n'est pas une partie enregistree\n ";
const char* const DAMAGED = "Cette partie enregistree est abimee\n elle ne peut etre rejouee";
const char* const TOO_BIG = "Cette partie enregistree est trop grosse\n elle ne peut etre rejouee";
const char* const TOO_MANY_FILES =
    "Les fichiers de cette partie enregistree depassent 64 Mo\n elle ne peut etre rejouee";
const char* const FILES_TOO_BIG_TO_RECORD =
    "la partie ne peut plus etre enregistree (ses fichiers depasseraient 64 Mo), le jeu continue sans elle";
const char* const CANNOT_OPEN = "La partie enregistree ne peut etre ouverte\n ";
const char* const CUT = "la partie enregistree s'arrete au milieu d'un enregistrement";
const char* const LEVELS_DIFFER = "Les niveaux ne sont plus ceux de la partie enregistree\n ";
const char* const FILE_GONE = " n'est plus la";
const char* const FILE_CHANGED = " a change";
const char* const WRITE_FAILED = "la partie ne peut plus etre enregistree (disque plein ?), le jeu continue sans elle";

// ---- byte-level writing and reading

void put_u8(std::string& out, int value) { out.push_back(char(value & 255)); }

void put_le(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 255));
}

void put_varint(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(char((value & 0x7f) | 0x80));
    value >>= 7;
  }
  out.push_back(char(value));
}

// Small changes either way take one byte.
void put_signed(std::string& out, long long value) {
  put_varint(out, value < 0 ? (uint64_t(-(value + 1)) << 1) | 1 : uint64_t(value) << 1);
}

void put_name(std::string& out, const std::string& name) {
  const std::size_t length = std::min(name.size(), NAME_LIMIT);
  put_u8(out, int(length));
  out.append(name, 0, length);
}

struct Cursor {
  const std::string& bytes;
  std::size_t& position;
  bool cut = false;  // ran past the end

  bool take(std::size_t count) {
    if (bytes.size() - position < count) {
      cut = true;
      return false;
    }
    return true;
  }
  int u8() {
    if (!take(1)) return 0;
    return uint8_t(bytes[position++]);
  }
  uint64_t le(int count) {
    if (!take(std::size_t(count))) return 0;
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value |= uint64_t(uint8_t(bytes[position++])) << (8 * i);
    return value;
  }
  // At most 10 bytes; false for a longer one.
  bool varint(uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 70; shift += 7) {
      if (!take(1)) return false;
      const int byte = uint8_t(bytes[position++]);
      value |= uint64_t(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return true;
    }
    return false;
  }
  bool signed_value(long long& value, long long limit) {
    uint64_t raw = 0;
    if (!varint(raw)) return false;
    const uint64_t magnitude = raw >> 1;
    if (magnitude > uint64_t(limit)) return false;
    value = (raw & 1) ? -(long long)magnitude - 1 : (long long)magnitude;
    return true;
  }
  bool name(std::string& out) {
    const int length = u8();
    if (cut || !take(std::size_t(length))) return false;
    out.assign(bytes, position, std::size_t(length));
    position += std::size_t(length);
    return true;
  }
};

struct FileFacts {
  long long size = -1;  // -1: missing
  uint64_t digest = 0;
};

FileFacts facts_of(long long length, const std::string& bytes) {
  FileFacts facts;
  if (length < 0) return facts;
  if (length > FILE_READ_LIMIT) {
    facts.size = FILE_READ_LIMIT + 1;  // too big to be a level: can never match
    return facts;
  }
  facts.size = length;
  facts.digest = digest_bytes(bytes.data(), bytes.size());
  return facts;
}

// ---- the state of this run's recording or replay

struct Recorder {
  RecordingMode mode = RECORDING_OFF;
  RecordingHeader header;

  // writing
  std::FILE* out = nullptr;
  std::string pending;    // records not yet on disk
  long long carried = 0;  // bytes of the files put in so far, as the game read them
  bool header_written = false;
  bool seed_taken = false;

  // both directions
  bool keys[RECORDED_KEY_COUNT] = {};
  int pointer_x = 0, pointer_y = 0;
  int last_tick = 0;
  std::map<std::string, FileFacts> files_read;                          // the facts last recorded per name
  std::map<std::string, std::pair<long long, std::string>> files_kept;  // replaying: length and bytes per name

  // replaying
  std::string bytes;
  std::size_t position = 0;
  std::map<std::string, std::string> update_files;  // files the game writes, kept in memory
  bool header_setting_pending = false;              // the header's settings file is still to be opened
  std::string unopenable_setting;                   // the header's settings file, when it could not be opened
  bool live_escape_stops = false;
  ReplayEnd end;

  // The device layer's box and exit, given at the start (this file is linked without one by tools).
  RecordingDevices devices;
};

Recorder& recorder() {
  static Recorder instance;
  return instance;
}

// ---- writing

// Bytes onto the recording's file. One that cannot take them (a full disk) is said once; the
// game goes on, and the file keeps what it held, which replays up to there.
void write_out(Recorder& r, const std::string& bytes) {
  if (!r.out) return;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), r.out) == bytes.size() && std::fflush(r.out) == 0;
  if (written) return;
  std::fprintf(stderr, "pavolta: %s\n", WRITE_FAILED);
  std::fclose(r.out);
  r.out = nullptr;
}

void write_header(Recorder& r) {
  std::string out(RECORDING_MAGIC, sizeof RECORDING_MAGIC);
  put_le(out, RECORDING_FORMAT, 2);
  put_name(out, r.header.game_version);
  put_le(out, uint32_t(r.header.seed), 4);
  r.header_written = true;
  write_out(r, out);
}

// Whole records only, so a game that ends in any way leaves a file that replays to its last one.
void put_on_disk(Recorder& r) {
  if (!r.out) {
    r.pending.clear();  // the recording has stopped: nothing is kept for it
    return;
  }
  // The header waits for the seed, which start-up gives before anything else.
  if (!r.header_written) write_header(r);
  write_out(r, r.pending);
  r.pending.clear();
}

// ---- replaying

[[noreturn]] void stop_replay(Recorder& r, bool refused, const std::string& message);

[[noreturn]] void out_of_step(Recorder& r, std::size_t at) {
  stop_replay(r, true, "La partie enregistree ne suit plus le jeu\n octet " + std::to_string(at));
}

[[noreturn]] void stop_replay(Recorder& r, bool refused, const std::string& message) {
  r.end.ended = true;
  r.end.refused = refused;
  r.end.ran_out = !refused;
  r.end.message = message;
  // The box that says why must stay until it is read, unlike the replayed game's own boxes.
  r.mode = RECORDING_OFF;
  if (refused && r.devices.box) r.devices.box(" AIE !!", message.c_str());
  if (r.devices.exit) r.devices.exit(0);
  std::abort();  // a replay is only started with a way out
}

// The next record, which must be of this kind; the replay ends at the file's end, and stops when
// the stream no longer follows the game.
void next_record(Recorder& r, int tag, Record& record) {
  const std::size_t at = r.position;
  const DecodeResult result = decode_record(r.bytes, r.position, record);
  if (result == DECODE_END) stop_replay(r, false, "");
  if (result == DECODE_CUT) stop_replay(r, false, CUT);
  if (result == DECODE_BAD || record.tag != tag) out_of_step(r, at);
}

// The next record when it is of this kind, taken; otherwise nothing is taken. A recording cut
// there ends as a cut recording does, whatever was expected.
bool take_if(Recorder& r, int tag, Record& record) {
  const std::size_t at = r.position;
  const DecodeResult result = decode_record(r.bytes, r.position, record);
  if (result == DECODE_CUT) stop_replay(r, false, CUT);
  if (result == DECODE_OK && record.tag == tag) return true;
  r.position = at;
  return false;
}

// The next record, which must be of this kind and about this name.
void next_named_record(Recorder& r, int tag, const std::string& name, Record& record) {
  const std::size_t at = r.position;
  next_record(r, tag, record);
  if (record.file_name != name) out_of_step(r, at);
}

std::string compressed(const std::string& bytes) {
  uLongf length = compressBound(uLong(bytes.size()));
  std::string out(length, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
                uLong(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
    return "";
  out.resize(length);
  return out;
}

bool uncompressed(const Record& record, std::string& bytes) {
  bytes.assign(std::size_t(record.stored_size), '\0');
  uLongf length = uLongf(bytes.size());
  const int result =
      uncompress(reinterpret_cast<Bytef*>(bytes.data()), &length,
                 reinterpret_cast<const Bytef*>(record.compressed.data()), uLong(record.compressed.size()));
  return result == Z_OK && length == bytes.size();
}

// The name a file goes by in a recording: without its folder, which differs from one machine to another.
std::string recorded_name(const char* name) {
  const char* slash = std::strrchr(name, '/');
  const std::string bare = slash ? slash + 1 : name;
  return bare.substr(0, NAME_LIMIT);
}

}  // namespace

// ---- the format

uint64_t digest_bytes(const void* data, std::size_t size, uint64_t digest) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    digest ^= bytes[i];
    digest *= 0x100000001b3ULL;
  }
  return digest;
}

std::string recording_game_version() { return PAVOLTA_VERSION; }

bool decode_header(const std::string& bytes, std::size_t& position, RecordingHeader& header, std::string& refusal) {
  position = 0;
  if (bytes.size() < sizeof RECORDING_MAGIC || std::memcmp(bytes.data(), RECORDING_MAGIC, sizeof RECORDING_MAGIC)) {
    refusal = NOT_A_RECORDING;
    return false;
  }
  position = sizeof RECORDING_MAGIC;
  Cursor in{bytes, position};
  header.format = int(in.le(2));
  if (in.cut) {
    refusal = DAMAGED;
    return false;
  }
  if (header.format != RECORDING_FORMAT && header.format != RECORDING_FORMAT_DIGESTS) {
    refusal = "Cette partie a ete enregistree dans un autre format\n format " + std::to_string(header.format) +
              ", ce jeu lit le format " + std::to_string(RECORDING_FORMAT);
    return false;
  }
  long long size = -1;
  bool read = in.name(header.game_version);
  header.seed = int32_t(in.le(4));
  if (header.format == RECORDING_FORMAT) {
    if (!read || in.cut) {
      refusal = DAMAGED;
      return false;
    }
    return true;
  }
  header.setting_state = in.u8();
  header.setting_empty = in.u8() == 0;
  header.setting_byte = in.u8();
  read = read && !in.cut && in.name(header.first_file) && in.signed_value(size, RECORDING_SIZE_LIMIT + 1);
  header.first_file_digest = in.le(8);
  if (!read || in.cut || header.setting_state > SETTING_UNOPENABLE) {
    refusal = DAMAGED;
    return false;
  }
  header.first_file_size = size;
  return true;
}

DecodeResult decode_record(const std::string& bytes, std::size_t& position, Record& record) {
  if (position >= bytes.size()) return DECODE_END;
  const std::size_t start = position;
  Cursor in{bytes, position};
  const int tag = in.u8();
  record.tag = tag;
  bool good = true;
  if (tag == TAG_KEYS_SAME || tag == TAG_FRAME || tag == TAG_FOCUS_LOST) {
  } else if (tag == TAG_KEYS_CHANGED) {
    record.key_count = in.u8();
    good = record.key_count > 0 && in.take(std::size_t(record.key_count));
    for (int i = 0; good && i < record.key_count; ++i) record.keys[i] = uint8_t(in.u8());
  } else if ((tag & ~7) == TAG_MOUSE) {
    record.tag = TAG_MOUSE;
    long long dx = 0, dy = 0;
    if (tag & MOUSE_X_MOVED) good = in.signed_value(dx, 1 << 20);
    if (good && (tag & MOUSE_Y_MOVED)) good = in.signed_value(dy, 1 << 20);
    record.mouse_dx = int(dx);
    record.mouse_dy = int(dy);
    record.mouse_button = (tag & MOUSE_BUTTON_DOWN) ? 1 : 0;
  } else if (tag == TAG_TICK) {
    long long change = 0;
    good = in.signed_value(change, 0x7fffffffLL);
    record.tick_change = int(uint32_t(change));
  } else if (tag == TAG_FILE) {
    long long size = -1;
    good = in.name(record.file_name) && in.signed_value(size, RECORDING_SIZE_LIMIT + 1);
    record.file_size = size;
    if (good) record.file_digest = in.le(8);
    good = good && !in.cut;
  } else if (tag == TAG_FILE_BYTES) {
    long long size = -1, stored = 0, packed = 0;
    good = in.name(record.file_name) && in.signed_value(size, FILE_READ_LIMIT * 2) && size >= -1;
    record.file_size = size;
    if (good && size >= 0) {
      // No zlib stream grows its bytes more than about a thousand times: a claim of more is damage.
      good = in.signed_value(stored, FILE_READ_LIMIT) && stored >= 0 && stored <= size &&
             in.signed_value(packed, RECORDING_SIZE_LIMIT) && packed >= 0 && stored <= packed * 1100 + 64 &&
             in.take(std::size_t(packed));
      if (good) {
        record.stored_size = stored;
        record.compressed.assign(bytes, position, std::size_t(packed));
        position += std::size_t(packed);
      }
    }
    good = good && !in.cut;
  } else if (tag == TAG_SETTING || tag == TAG_SETTING_OPENED) {
    good = tag == TAG_SETTING || in.name(record.file_name);
    const int present = in.u8();
    good = good && (present == 0 || present == 1) && in.name(record.setting);
    record.setting_present = present == 1;
    good = good && !in.cut;
  } else if (tag == TAG_ANSWER) {
    long long length = 0;
    good = in.signed_value(length, ANSWER_LIMIT) && length >= 0 && in.take(std::size_t(length));
    if (good) {
      record.setting.assign(bytes, position, std::size_t(length));
      position += std::size_t(length);
    }
    good = good && !in.cut;
  } else if (tag == TAG_EXISTS || tag == TAG_FOLDER) {
    good = tag == TAG_FOLDER || in.name(record.file_name);
    const int answer = in.u8();
    const int highest = tag == TAG_EXISTS ? int(FILE_UNREADABLE) : 1;
    good = good && answer >= 0 && answer <= highest && !in.cut;
    record.setting_present = answer == 1;
    record.answer = answer;
  } else {
    return DECODE_BAD;
  }
  if (in.cut) {
    position = start;
    return DECODE_CUT;
  }
  return good ? DECODE_OK : DECODE_BAD;
}

// ---- set-up

bool recording_begin_with(const char* path, int seed, const RecordingDevices& devices, std::string& error) {
  recording_reset();
  Recorder& r = recorder();
  // Only a regular file, as for the game's own files: a FIFO would hold the game before its window.
  r.out = open_regular_file(path, true);
  if (r.out && ftruncate(fileno(r.out), 0) != 0) {
    std::fclose(r.out);
    r.out = nullptr;
  }
  if (!r.out) {
    error = std::string("cannot write the recording ") + path;
    return false;
  }
  r.devices = devices;
  r.header.seed = seed;
  r.header.format = RECORDING_FORMAT;
  r.header.game_version = recording_game_version();
  r.mode = RECORDING_WRITE;
  return true;
}

long long carried_file_bytes(const std::string& bytes, std::size_t position) {
  long long carried = 0;
  Record record;
  // Past the first damage the replay never goes, so nothing there is ever unpacked.
  while (decode_record(bytes, position, record) == DECODE_OK)
    if (record.tag == TAG_FILE_BYTES && record.file_size >= 0) carried += record.stored_size;
  return carried;
}

bool replay_begin_with(const std::string& bytes, const RecordingDevices& devices, std::string& refusal) {
  recording_reset();
  Recorder& r = recorder();
  r.devices = devices;
  RecordingHeader header;
  std::size_t position = 0;
  if ((long long)bytes.size() > RECORDING_SIZE_LIMIT) {
    refusal = TOO_BIG;
    return false;
  }
  if (!decode_header(bytes, position, header, refusal)) return false;
  // A few kilobytes of zlib can claim hundreds of megabytes: what the files say they unpack to is
  // added up before a single one is unpacked.
  if (header.format == RECORDING_FORMAT && carried_file_bytes(bytes, position) > RECORDING_FILES_LIMIT) {
    refusal = TOO_MANY_FILES;
    return false;
  }
  r.mode = RECORDING_REPLAY;
  r.header = header;
  r.bytes = bytes;
  r.position = position;
  if (header.format == RECORDING_FORMAT_DIGESTS) {
    if (header.first_file.size()) r.files_read[header.first_file] = {header.first_file_size, header.first_file_digest};
    r.header_setting_pending = header.setting_state != SETTING_NOT_OPENED;
  }
  return true;
}

bool read_recording_file(const char* path, std::string& bytes, std::string& refusal) {
  // A file that says it is too big is not read at all.
  const long long length = regular_file_size(path) > RECORDING_SIZE_LIMIT
                               ? RECORDING_SIZE_LIMIT + 1
                               : read_regular_file(path, bytes, RECORDING_SIZE_LIMIT);
  if (length < 0 || length > RECORDING_SIZE_LIMIT) {
    refusal = length < 0 ? CANNOT_OPEN : TOO_BIG;
    bytes.clear();
    return false;
  }
  return true;
}

void recording_reset() {
  Recorder& r = recorder();
  if (r.out) std::fclose(r.out);
  r = Recorder();
}

RecordingMode recording_mode() { return recorder().mode; }
void replay_set_live_escape_stops(bool stops) { recorder().live_escape_stops = stops; }
const ReplayEnd& replay_end() { return recorder().end; }
const RecordingHeader& replay_header() { return recorder().header; }

// ---- hooks

void recording_keyboard(bool held[RECORDED_KEY_COUNT]) {
  Recorder& r = recorder();
  if (r.mode == RECORDING_WRITE) {
    uint8_t changed[RECORDED_KEY_COUNT];
    int count = 0;
    // Code 0 is no key, so at most 255 change at once and the count fits its byte.
    for (int code = 1; code < RECORDED_KEY_COUNT; ++code)
      if (held[code] != r.keys[code]) {
        changed[count++] = uint8_t(code);
        r.keys[code] = held[code];
      }
    if (count == 0) {
      put_u8(r.pending, TAG_KEYS_SAME);
    } else {
      put_u8(r.pending, TAG_KEYS_CHANGED);
      put_u8(r.pending, count);
      r.pending.append(reinterpret_cast<const char*>(changed), std::size_t(count));
    }
  } else if (r.mode == RECORDING_REPLAY) {
    if (r.live_escape_stops && held[REPLAY_STOP_KEY]) stop_replay(r, false, "");  // the viewer has seen enough
    Record record;
    if (!take_if(r, TAG_KEYS_CHANGED, record)) next_record(r, TAG_KEYS_SAME, record);
    for (int i = 0; i < record.key_count; ++i) r.keys[record.keys[i]] = !r.keys[record.keys[i]];
    for (int code = 0; code < RECORDED_KEY_COUNT; ++code) held[code] = r.keys[code];
  }
}

void recording_mouse(int& pointer_x, int& pointer_y, int& button) {
  Recorder& r = recorder();
  if (r.mode == RECORDING_WRITE) {
    const int dx = pointer_x - r.pointer_x, dy = pointer_y - r.pointer_y;
    put_u8(r.pending,
           TAG_MOUSE | (dx ? MOUSE_X_MOVED : 0) | (dy ? MOUSE_Y_MOVED : 0) | (button ? MOUSE_BUTTON_DOWN : 0));
    if (dx) put_signed(r.pending, dx);
    if (dy) put_signed(r.pending, dy);
    r.pointer_x = pointer_x;
    r.pointer_y = pointer_y;
  } else if (r.mode == RECORDING_REPLAY) {
    Record record;
    next_record(r, TAG_MOUSE, record);
    r.pointer_x += record.mouse_dx;
    r.pointer_y += record.mouse_dy;
    pointer_x = r.pointer_x;
    pointer_y = r.pointer_y;
    button = record.mouse_button;
  }
}

int recording_tick(int live_tick) {
  Recorder& r = recorder();
  if (r.mode == RECORDING_WRITE) {
    put_u8(r.pending, TAG_TICK);
    put_signed(r.pending, (long long)live_tick - r.last_tick);
    r.last_tick = live_tick;
  } else if (r.mode == RECORDING_REPLAY) {
    Record record;
    next_record(r, TAG_TICK, record);
    r.last_tick = int(uint32_t(r.last_tick) + uint32_t(record.tick_change));
    return r.last_tick;
  }
  return live_tick;
}

int recording_seed(int seed) {
  Recorder& r = recorder();
  // The header goes on disk with the first level read, after start-up has seeded the generator.
  if (r.mode == RECORDING_WRITE && !r.header_written) r.header.seed = seed;
  if (r.mode == RECORDING_OFF) return seed;
  return r.header.seed;
}

int recording_focus_lost(int live_lost) {
  Recorder& r = recorder();
  if (r.mode == RECORDING_WRITE && live_lost) put_u8(r.pending, TAG_FOCUS_LOST);
  if (r.mode != RECORDING_REPLAY) return live_lost;
  // The game paused where the recording says so, and only there: the viewer's own window does
  // not pause a replay.
  Record record;
  return take_if(r, TAG_FOCUS_LOST, record) ? 1 : 0;
}

void recording_frame_shown() {
  Recorder& r = recorder();
  if (r.mode == RECORDING_WRITE) {
    put_u8(r.pending, TAG_FRAME);
    put_on_disk(r);
  } else if (r.mode == RECORDING_REPLAY) {
    Record record;
    next_record(r, TAG_FRAME, record);
    r.end.frames += 1;
  }
}

namespace {

// A format 1 replay: the file on disk must be the one the recorded game read.
long long check_file_read(Recorder& r, const std::string& key, long long length, const std::string& bytes) {
  const FileFacts now = facts_of(length, bytes);
  auto known = r.files_read.find(key);
  FileFacts recorded;
  if (known != r.files_read.end()) {
    recorded = known->second;
  } else {
    // A file new to the replay: the recording must say the same.
    Record record;
    if (!take_if(r, TAG_FILE, record) || record.file_name != key) {
      Record next;
      std::size_t at = r.position;
      if (decode_record(r.bytes, at, next) == DECODE_END) stop_replay(r, false, "");
      recorded.size = -2;  // the recorded game did not read it here: it differed then
    } else {
      recorded = {record.file_size, record.file_digest};
      r.files_read[key] = recorded;
    }
  }
  if (recorded.size == now.size && recorded.digest == now.digest) return length;
  stop_replay(r, true, LEVELS_DIFFER + key + (now.size < 0 && recorded.size >= 0 ? FILE_GONE : FILE_CHANGED));
}

// A replay: the file is the one the recording carries, whatever the disk holds.
long long carried_file(Recorder& r, const std::string& key, std::string& bytes) {
  Record record;
  const std::size_t at = r.position;
  if (take_if(r, TAG_FILE_BYTES, record) && record.file_name == key) {
    std::string carried;
    if (record.file_size >= 0 && !uncompressed(record, carried)) stop_replay(r, true, DAMAGED);
    r.files_kept[key] = {record.file_size, carried};
  } else {
    r.position = at;
  }
  auto kept = r.files_kept.find(key);
  if (kept == r.files_kept.end()) {
    std::size_t next = at;
    if (decode_record(r.bytes, next, record) == DECODE_END) stop_replay(r, false, "");  // it ends before this read
    out_of_step(r, at);
  }
  bytes = kept->second.second;
  return kept->second.first;
}

}  // namespace

long long recording_file_read(const char* name, long long length, std::string& bytes) {
  Recorder& r = recorder();
  if (r.mode == RECORDING_OFF || !name) return length;
  if (r.mode == RECORDING_REPLAY) {
    if (r.header.format == RECORDING_FORMAT_DIGESTS)
      return check_file_read(r, std::string(name, std::min(std::strlen(name), NAME_LIMIT)), length, bytes);
    return carried_file(r, recorded_name(name), bytes);
  }
  // Each file's bytes go in once, and again only when the file has changed since.
  const std::string key = recorded_name(name);
  const FileFacts now{length, digest_bytes(bytes.data(), bytes.size())};
  auto known = r.files_read.find(key);
  if (known != r.files_read.end() && known->second.size == now.size && known->second.digest == now.digest)
    return length;
  // A recording its own game would refuse to replay is not worth going on with.
  if (length >= 0 && r.carried + (long long)bytes.size() > RECORDING_FILES_LIMIT) {
    if (r.out) {
      if (!r.header_written) write_header(r);  // so that what is kept still replays
      std::fprintf(stderr, "pavolta: %s\n", FILES_TOO_BIG_TO_RECORD);
      std::fclose(r.out);
      r.out = nullptr;
    }
    return length;
  }
  if (length >= 0) r.carried += (long long)bytes.size();
  r.files_read[key] = now;
  put_u8(r.pending, TAG_FILE_BYTES);
  put_name(r.pending, key);
  put_signed(r.pending, length);
  if (length >= 0) {
    const std::string packed = compressed(bytes);
    put_signed(r.pending, (long long)bytes.size());
    put_signed(r.pending, (long long)packed.size());
    r.pending += packed;
  }
  return length;
}

bool replay_file_exists(const char* name, int& answer) {
  Recorder& r = recorder();
  if (r.mode != RECORDING_REPLAY || r.header.format == RECORDING_FORMAT_DIGESTS || !name) return false;
  Record record;
  next_named_record(r, TAG_EXISTS, recorded_name(name), record);
  answer = record.answer;
  return true;
}

void recording_file_exists(const char* name, int answer) {
  Recorder& r = recorder();
  if (r.mode != RECORDING_WRITE || !name) return;
  put_u8(r.pending, TAG_EXISTS);
  put_name(r.pending, recorded_name(name));
  put_u8(r.pending, answer == FILE_UNREADABLE ? FILE_UNREADABLE : answer ? 1 : 0);
}

bool replay_folder_made(int& answer) {
  Recorder& r = recorder();
  if (r.mode != RECORDING_REPLAY || r.header.format == RECORDING_FORMAT_DIGESTS) return false;
  Record record;
  next_record(r, TAG_FOLDER, record);
  answer = record.setting_present ? 1 : 0;
  return true;
}

std::string recording_answer(const std::string& live) {
  Recorder& r = recorder();
  if (r.mode == RECORDING_WRITE) {
    const std::string kept = live.substr(0, std::size_t(ANSWER_LIMIT));
    put_u8(r.pending, TAG_ANSWER);
    put_signed(r.pending, (long long)kept.size());
    r.pending += kept;
    return kept;
  }
  if (r.mode != RECORDING_REPLAY || r.header.format == RECORDING_FORMAT_DIGESTS) return live;
  Record record;
  next_record(r, TAG_ANSWER, record);
  return record.setting;
}

void recording_folder_made(int answer) {
  Recorder& r = recorder();
  if (r.mode != RECORDING_WRITE) return;
  put_u8(r.pending, TAG_FOLDER);
  put_u8(r.pending, answer ? 1 : 0);
}

void recording_setting_opened(const char* name, std::FILE* live) {
  Recorder& r = recorder();
  if (r.mode != RECORDING_WRITE || !name) return;
  std::string content;
  if (live) {
    char block[SETTING_LIMIT];
    content.assign(block, std::fread(block, 1, sizeof block, live));
    std::rewind(live);
  }
  put_u8(r.pending, TAG_SETTING_OPENED);
  put_name(r.pending, recorded_name(name));
  put_u8(r.pending, live ? 1 : 0);
  put_name(r.pending, content);
}

namespace {

// Format 1 kept only the first settings file opened for update, in its header; the game's own
// writes then stay in memory for its next openings.
bool digests_update_setting(Recorder& r, const std::string& name, std::string& content) {
  if (r.unopenable_setting == name) return false;
  auto kept = r.update_files.find(name);
  if (kept != r.update_files.end()) {
    content = kept->second;
    return true;
  }
  if (!r.header_setting_pending) return replay_update_file(name.c_str(), content);
  r.header_setting_pending = false;
  if (r.header.setting_state == SETTING_UNOPENABLE) {
    r.unopenable_setting = name;
    return false;
  }
  if (!r.header.setting_empty) content.assign(1, char(r.header.setting_byte));
  r.update_files[name] = content;
  return true;
}

}  // namespace

bool replay_setting(const char* name, bool for_update, std::string& content) {
  Recorder& r = recorder();
  content.clear();
  if (r.mode != RECORDING_REPLAY || !name) return false;
  const std::string key = recorded_name(name);
  Record record;
  if (r.header.format == RECORDING_FORMAT_DIGESTS) {
    if (for_update) return digests_update_setting(r, key, content);
    // A recording made before the game read this file has none, which is what that game saw.
    if (!take_if(r, TAG_SETTING, record) || !record.setting_present) return false;
    content = record.setting;
    return true;
  }
  next_named_record(r, TAG_SETTING_OPENED, key, record);
  content = record.setting;
  return record.setting_present;
}

bool replay_update_file(const char* name, std::string& content) {
  Recorder& r = recorder();
  content.clear();
  if (r.mode != RECORDING_REPLAY || !name) return false;
  auto kept = r.update_files.find(name);
  if (kept == r.update_files.end()) {
    // Starts as it is on disk, and is never written back.
    if (read_regular_file(name, content, 1 << 20) > (1 << 20)) content.clear();
    kept = r.update_files.emplace(name, content).first;
  }
  content = kept->second;
  return true;
}

void replay_update_file_closed(const char* name, const std::string& content) {
  Recorder& r = recorder();
  if (r.mode != RECORDING_REPLAY || !name) return;
  r.update_files[name] = content;
}

void recording_before_box() { put_on_disk(recorder()); }

void recording_finish() {
  Recorder& r = recorder();
  if (r.mode == RECORDING_WRITE && r.out) {
    put_on_disk(r);
    std::fclose(r.out);
    r.out = nullptr;
  }
  if (r.mode == RECORDING_REPLAY) r.end.ended = true;
}
