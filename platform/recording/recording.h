// Recorded games: a file that holds what the game read from its devices (keys, pointer, button,
// clock, the files it loaded) so that the same game can be played again frame for frame. The
// device layers call the hooks below at their reading points; the game itself knows nothing of it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"

constexpr char RECORDING_MAGIC[8] = {'P', 'A', 'V', 'R', 'E', 'C', 0x1a, '\n'};
constexpr int RECORDING_FORMAT = 2;          // written: every file the game read travels in the recording
constexpr int RECORDING_FORMAT_DIGESTS = 1;  // still replayed: files known by their digests, read from the disk
constexpr int RECORDED_KEY_COUNT = 256;      // game scan codes 0..255
constexpr int REPLAY_STOP_KEY = 1;           // Escape, on the real keyboard
constexpr long long RECORDING_SIZE_LIMIT = FILE_READ_LIMIT;  // read whole, as any file: about 250 hours of play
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

enum RecordingMode { RECORDING_OFF, RECORDING_WRITE, RECORDING_REPLAY };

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
  uint8_t keys[RECORDED_KEY_COUNT] = {};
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

// ---- the format, without the game
// FNV-1a, 64 bits.
uint64_t digest_bytes(const void* data, std::size_t size, uint64_t digest = 0xcbf29ce484222325ULL);
std::string recording_game_version();
// Reads the header at the start of `bytes`; false with a French refusal text when it is not a readable one.
bool decode_header(const std::string& bytes, std::size_t& position, RecordingHeader& header, std::string& refusal);
// The bytes the files carried by the stream from `position` on say they unpack to, added up, before any is unpacked.
long long carried_file_bytes(const std::string& bytes, std::size_t position);
// The record at `position`, which moves past it; DECODE_CUT when the bytes end inside it.
DecodeResult decode_record(const std::string& bytes, std::size_t& position, Record& record);

// ---- set-up, by the program before the game starts (recording_control.cpp, with the devices)
struct RecordingDevices {
  void (*box)(const char* title, const char* text) = nullptr;
  void (*exit)(int status) = nullptr;
};
bool recording_begin_with(const char* path, int seed, const RecordingDevices& devices, std::string& error);
bool replay_begin_with(const std::string& bytes, const RecordingDevices& devices, std::string& refusal);
bool read_recording_file(const char* path, std::string& bytes, std::string& refusal);

// Records the coming game into this file (created or emptied).
bool recording_begin(const char* path, std::string& error);
// Replays the recording: every hook below then answers from it. False with a French refusal text.
bool replay_begin_bytes(const std::string& bytes, std::string& refusal);
bool replay_begin(const char* path, std::string& refusal);
// No recording or replay (tests start afresh).
void recording_reset();
RecordingMode recording_mode();
// In the window, Escape on the real keyboard ends a replay.
void replay_set_live_escape_stops(bool stops);

// How a replay ended, for the replay tool and the tests.
struct ReplayEnd {
  bool ended = false;
  bool refused = false;  // the levels differ, or the stream went out of step with the game
  bool ran_out = false;  // the recording ended before the game did
  std::string message;   // why it ended, when not at the recording's plain end
  long long frames = 0;  // frames replayed
};
const ReplayEnd& replay_end();
const RecordingHeader& replay_header();

// ---- hooks at the reading points
// After a keyboard snapshot: records it, or puts the recorded one in its place.
void recording_keyboard(bool held[RECORDED_KEY_COUNT]);
// After a mouse reading, with the pointer already held inside the screen.
void recording_mouse(int& pointer_x, int& pointer_y, int& button);
int recording_tick(int live_tick);
// The seed the generator really gets: kept in the header while recording, the header's in a replay.
int recording_seed(int seed);
// Whether the window has lost the focus: recorded when it has, the recorded answer in a replay.
int recording_focus_lost(int live_lost);
// At every flip: a frame ends; the writer puts it on disk.
void recording_frame_shown();
// A data file (level, picture) known by `name` has been read whole (`length` as file_read_whole gives it): its digest
// is recorded, or checked in a replay; returns the length the game goes on with.
long long recording_file_read(const char* name, long long length, std::string& bytes);
// In a replay, whether the file was there, as the recorded game was told: false when the disk is to answer.
bool replay_file_exists(const char* name, int& answer);
// While recording, whether the file was there.
void recording_file_exists(const char* name, int answer);
// In a replay, whether the folder was made, as the recorded game was told (nothing is made): false when the disk is to
// answer.
bool replay_folder_made(int& answer);
// While recording, whether a folder was made.
void recording_folder_made(int answer);
// Where the program lives or what the environment says: recorded, or in a replay the recorded game's answer (for a
// recording of the first format, the live one).
std::string recording_answer(const std::string& live);
// While recording, a settings file the game opened (`live`, 0 when it could not be), as the game is about to read it.
void recording_setting_opened(const char* name, std::FILE* live);
// In a replay, a settings file the game opens for reading (`for_update` false) or update: what the recorded game found
// in it, false when it could not be opened.
bool replay_setting(const char* name, bool for_update, std::string& content);
// In a replay, other files opened for update start as they are on disk and are kept in memory: their content.
bool replay_update_file(const char* name, std::string& content);
// In a replay, what the game left in a file it opened for update, kept for its next opening.
void replay_update_file_closed(const char* name, const std::string& content);
// A message box blocks the game: the frame so far goes on disk.
void recording_before_box();
// The program ends: what is left goes on disk.
void recording_finish();
