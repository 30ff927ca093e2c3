// The recorder: the writer that puts every whole frame of a recorded game on disk as soon as it is
// shown, and the reader that answers the device reads of a replay from the file. A recording
// carries every file the game read, so it replays anywhere: a replay looks nothing up. What those
// files say they unpack to is added up before any is unpacked, and held to RECORDING_FILES_LIMIT:
// a few kilobytes of zlib must not cost a replay gigabytes.
#include "platform/recording/recording.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/software/software.h"

namespace {

const char* const TOO_MANY_FILES =
    "Les fichiers de cette partie enregistree depassent 64 Mo\n elle ne peut etre rejouee";
const char* const FILES_TOO_BIG_TO_RECORD =
    "la partie ne peut plus etre enregistree (ses fichiers depasseraient 64 Mo), le jeu continue sans elle";
const char* const CUT = "la partie enregistree s'arrete au milieu d'un enregistrement";
const char* const LEVELS_DIFFER = "Les niveaux ne sont plus ceux de la partie enregistree\n ";
const char* const FILE_GONE = " n'est plus la";
const char* const FILE_CHANGED = " a change";
const char* const WRITE_FAILED = "la partie ne peut plus etre enregistree (disque plein ?), le jeu continue sans elle";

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
  bool keys[KEY_CODE_COUNT] = {};
  int pointer_x = 0, pointer_y = 0;
  int last_tick = 0;
  int motion_x = 0, motion_y = 0, button = 0;   // the last mouse reading replayed
  std::map<std::string, FileFacts> files_read;  // the facts last recorded per name
  // replaying: length and bytes per name, shared with a viewer's marks
  std::map<std::string, std::pair<long long, std::shared_ptr<const std::string>>> files_kept;
  std::map<std::string, std::string> folder_stand_ins;  // writing: the name kept for each folder

  // replaying
  std::string bytes;
  std::size_t position = 0;
  std::map<std::string, std::string> update_files;  // files the game writes, kept in memory
  bool header_setting_pending = false;              // the header's settings file is still to be opened
  std::string unopenable_setting;                   // the header's settings file, when it could not be opened
  bool live_escape_stops = false;
  ReplayEnd end;

  // a replay handed over to the player: the live clock goes on from the recorded one
  int tick_offset = 0;
  bool tick_offset_due = false;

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
  r.header_written = true;
  write_out(r, encode_header(r.header));
}

// A record of this tag alone onto what goes on disk at the next frame.
void put_tag(Recorder& r, int tag) {
  Record record;
  record.tag = tag;
  encode_record(record, r.pending);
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

// The name a file goes by in a recording: without its folder, which differs from one machine to another.
std::string recorded_name(const char* name) {
  const char* slash = std::strrchr(name, '/');
  const std::string bare = slash ? slash + 1 : name;
  return bare.substr(0, NAME_LIMIT);
}

}  // namespace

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

bool replay_begin_with(const std::string& bytes, const RecordingDevices& devices, std::string& refusal) {
  recording_reset();
  Recorder& r = recorder();
  r.devices = devices;
  RecordingHeader header;
  std::size_t position = 0;
  if ((long long)bytes.size() > RECORDING_SIZE_LIMIT) {
    refusal = RECORDING_TOO_BIG;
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

void recording_keyboard(bool held[KEY_CODE_COUNT]) {
  Recorder& r = recorder();
  if (r.mode == RECORDING_WRITE) {
    uint8_t changed[KEY_CODE_COUNT];
    int count = 0;
    // Code 0 is no key, so at most 255 change at once and the count fits its byte.
    for (int code = 1; code < KEY_CODE_COUNT; ++code)
      if (held[code] != r.keys[code]) {
        changed[count++] = uint8_t(code);
        r.keys[code] = held[code];
      }
    Record record;
    record.tag = count == 0 ? TAG_KEYS_SAME : TAG_KEYS_CHANGED;
    record.key_count = count;
    std::copy(changed, changed + count, record.keys);
    encode_record(record, r.pending);
  } else if (r.mode == RECORDING_REPLAY) {
    if (r.live_escape_stops && held[REPLAY_STOP_KEY]) stop_replay(r, false, "");  // the viewer has seen enough
    Record record;
    if (!take_if(r, TAG_KEYS_CHANGED, record)) next_record(r, TAG_KEYS_SAME, record);
    for (int i = 0; i < record.key_count; ++i) r.keys[record.keys[i]] = !r.keys[record.keys[i]];
    for (int code = 0; code < KEY_CODE_COUNT; ++code) held[code] = r.keys[code];
  }
}

void recording_mouse(int& pointer_x, int& pointer_y, int& button) {
  Recorder& r = recorder();
  if (r.mode == RECORDING_WRITE) {
    Record record;
    record.tag = TAG_MOUSE;
    record.mouse_dx = pointer_x - r.pointer_x;
    record.mouse_dy = pointer_y - r.pointer_y;
    record.mouse_button = button ? 1 : 0;
    encode_record(record, r.pending);
    r.pointer_x = pointer_x;
    r.pointer_y = pointer_y;
  } else if (r.mode == RECORDING_REPLAY) {
    Record record;
    next_record(r, TAG_MOUSE, record);
    r.pointer_x += record.mouse_dx;
    r.pointer_y += record.mouse_dy;
    r.motion_x = record.mouse_dx;
    r.motion_y = record.mouse_dy;
    r.button = record.mouse_button;
    pointer_x = r.pointer_x;
    pointer_y = r.pointer_y;
    button = record.mouse_button;
  }
}

int recording_tick(int live_tick) {
  Recorder& r = recorder();
  if (r.mode == RECORDING_WRITE) {
    if (r.tick_offset_due) {
      r.tick_offset = int(uint32_t(r.last_tick) - uint32_t(live_tick));
      r.tick_offset_due = false;
    }
    live_tick = int(uint32_t(live_tick) + uint32_t(r.tick_offset));
    Record record;
    record.tag = TAG_TICK;
    record.tick_change = int(uint32_t(live_tick) - uint32_t(r.last_tick));
    encode_record(record, r.pending);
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
  if (r.mode == RECORDING_WRITE && live_lost) put_tag(r, TAG_FOCUS_LOST);
  if (r.mode != RECORDING_REPLAY) return live_lost;
  // The game paused where the recording says so, and only there: the viewer's own window does
  // not pause a replay.
  Record record;
  return take_if(r, TAG_FOCUS_LOST, record) ? 1 : 0;
}

void recording_frame_shown() {
  Recorder& r = recorder();
  if (r.mode == RECORDING_WRITE) {
    put_tag(r, TAG_FRAME);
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
    if (record.file_size >= 0 && !inflate_record(record, carried)) stop_replay(r, true, RECORDING_DAMAGED);
    r.files_kept[key] = {record.file_size, std::make_shared<const std::string>(std::move(carried))};
  } else {
    r.position = at;
  }
  auto kept = r.files_kept.find(key);
  if (kept == r.files_kept.end()) {
    std::size_t next = at;
    if (decode_record(r.bytes, next, record) == DECODE_END) stop_replay(r, false, "");  // it ends before this read
    out_of_step(r, at);
  }
  bytes = *kept->second.second;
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
  Record record;
  record.tag = TAG_FILE_BYTES;
  record.file_name = key;
  record.file_size = length;
  if (length >= 0) {
    record.stored_size = (long long)bytes.size();
    record.compressed = compress_bytes(bytes);
  }
  encode_record(record, r.pending);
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
  Record record;
  record.tag = TAG_EXISTS;
  record.file_name = recorded_name(name);
  record.answer = answer == FILE_UNREADABLE || answer == FILE_NOT_REGULAR ? answer : answer ? 1 : 0;
  encode_record(record, r.pending);
}

bool replay_folder_made(int& answer) {
  Recorder& r = recorder();
  if (r.mode != RECORDING_REPLAY || r.header.format == RECORDING_FORMAT_DIGESTS) return false;
  Record record;
  next_record(r, TAG_FOLDER, record);
  answer = record.setting_present ? 1 : 0;
  return true;
}

namespace {

// What a recording keeps of a folder of the player's machine: a made-up folder, the same one for
// the same answer, with the folder's own name at its end only when the game goes by it (a level
// set's record is named after the set's folder). A replay needs no more, as every file is kept by
// its bare name, and a recording sent with a bug report says nothing of the player's folders.
std::string folder_stand_in(Recorder& r, const std::string& live, bool keep_last_name) {
  if (live.empty() || live[0] != '/' || live.find_first_not_of('/') == std::string::npos) return live;
  std::string& stand_in = r.folder_stand_ins[live];
  if (stand_in.empty()) stand_in = "/dossier-" + std::to_string(r.folder_stand_ins.size());
  if (!keep_last_name) return stand_in;
  std::string name = live;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  return stand_in + name.substr(name.rfind('/')) + (live.back() == '/' ? "/" : "");
}

}  // namespace

std::string recording_answer(const std::string& live, bool keep_last_name) {
  Recorder& r = recorder();
  if (r.mode == RECORDING_WRITE) {
    const std::string kept = live.substr(0, std::size_t(ANSWER_LIMIT));
    Record record;
    record.tag = TAG_ANSWER;
    record.setting = folder_stand_in(r, kept, keep_last_name);
    encode_record(record, r.pending);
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
  Record record;
  record.tag = TAG_FOLDER;
  record.answer = answer ? 1 : 0;
  encode_record(record, r.pending);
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
  Record record;
  record.tag = TAG_SETTING_OPENED;
  record.file_name = recorded_name(name);
  record.setting_present = live != nullptr;
  record.setting = content;
  encode_record(record, r.pending);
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

// ---- a viewer going back and forth

struct RecorderMark {
  Recorder state;  // without the recording's bytes, which stay where they are
};

std::shared_ptr<const RecorderMark> recorder_mark() {
  const Recorder& r = recorder();
  auto mark = std::make_shared<RecorderMark>();
  Recorder& kept = mark->state;
  kept.mode = r.mode;
  kept.header = r.header;
  std::copy(std::begin(r.keys), std::end(r.keys), kept.keys);
  kept.pointer_x = r.pointer_x;
  kept.pointer_y = r.pointer_y;
  kept.last_tick = r.last_tick;
  kept.motion_x = r.motion_x;
  kept.motion_y = r.motion_y;
  kept.button = r.button;
  kept.files_read = r.files_read;
  kept.files_kept = r.files_kept;
  kept.folder_stand_ins = r.folder_stand_ins;
  kept.position = r.position;
  kept.update_files = r.update_files;
  kept.header_setting_pending = r.header_setting_pending;
  kept.unopenable_setting = r.unopenable_setting;
  kept.end = r.end;
  return mark;
}

void recorder_return_to(const RecorderMark& mark) {
  Recorder& r = recorder();
  const Recorder& kept = mark.state;
  r.mode = kept.mode;
  std::copy(std::begin(kept.keys), std::end(kept.keys), r.keys);
  r.pointer_x = kept.pointer_x;
  r.pointer_y = kept.pointer_y;
  r.last_tick = kept.last_tick;
  r.motion_x = kept.motion_x;
  r.motion_y = kept.motion_y;
  r.button = kept.button;
  r.files_read = kept.files_read;
  r.files_kept = kept.files_kept;
  r.folder_stand_ins = kept.folder_stand_ins;
  r.position = kept.position;
  r.update_files = kept.update_files;
  r.header_setting_pending = kept.header_setting_pending;
  r.unopenable_setting = kept.unopenable_setting;
  r.end = kept.end;
}

std::size_t recorder_mark_bytes(const RecorderMark& mark) {
  std::size_t bytes = sizeof mark;
  for (const auto& [name, facts] : mark.state.files_read) bytes += name.size() + sizeof facts + 64;
  for (const auto& [name, kept] : mark.state.files_kept) bytes += name.size() + sizeof kept + 64;
  for (const auto& [name, content] : mark.state.update_files) bytes += name.size() + content.size() + 64;
  return bytes;
}

bool replay_take_over(const char* path, std::string& error) {
  Recorder& r = recorder();
  if (r.mode != RECORDING_REPLAY || r.header.format != RECORDING_FORMAT) {
    error = "seule une partie enregistree par cette version du jeu peut etre reprise";
    return false;
  }
  std::FILE* out = open_regular_file(path, true);
  if (out && ftruncate(fileno(out), 0) != 0) {
    std::fclose(out);
    out = nullptr;
  }
  if (!out) {
    error = std::string("cannot write the recording ") + path;
    return false;
  }
  r.out = out;
  r.header_written = true;
  // The recorded game up to here, record for record: the header and every reading so far.
  write_out(r, r.bytes.substr(0, r.position));
  r.pending.clear();
  // The files already carried are not carried again while they stay the same.
  r.carried = 0;
  r.files_read.clear();
  for (const auto& [name, kept] : r.files_kept) {
    r.files_read[name] = facts_of(kept.first, *kept.second);
    if (kept.first >= 0) r.carried += (long long)kept.second->size();
  }
  r.tick_offset_due = true;
  r.live_escape_stops = false;
  r.mode = RECORDING_WRITE;
  return r.out != nullptr;
}

ReplayHand replay_hand() {
  const Recorder& r = recorder();
  return {r.keys, r.motion_x, r.motion_y, r.button};
}

namespace {

std::string& take_over_file() {
  static std::string name;
  return name;
}

}  // namespace

void platform_take_over_to(const char* file_name) { take_over_file() = file_name ? file_name : ""; }
const std::string& replay_take_over_file() { return take_over_file(); }
