// The recorder: what a recorded game holds of what the game read from its devices (keys, pointer,
// button, clock, the files it loaded), written as it is read, and in a replay the recorded answer
// put in the place of each reading, so that the same game is played again frame for frame. The
// input front and the file, clock and folder services call the hooks below at their reading
// points; the game itself knows nothing of it. The file's format is recording_format.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/recording/recording_format.h"

constexpr int REPLAY_STOP_KEY = KEY_ESCAPE;  // on the real keyboard, in the window

enum RecordingMode { RECORDING_OFF, RECORDING_WRITE, RECORDING_REPLAY };

// ---- set-up, by the program before the game starts (recording_control.cpp, with the devices)
struct RecordingDevices {
  void (*box)(const char* title, const char* text) = nullptr;
  void (*exit)(int status) = nullptr;
};
bool recording_begin_with(const char* path, int seed, const RecordingDevices& devices, std::string& error);
bool replay_begin_with(const std::string& bytes, const RecordingDevices& devices, std::string& refusal);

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
void recording_keyboard(bool held[KEY_CODE_COUNT]);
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
// recording of the first format, the live one). An absolute path is kept as a made-up folder (ending in the folder's
// own name when keep_last_name), never as the player's.
std::string recording_answer(const std::string& live, bool keep_last_name = false);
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

// ---- a viewer going back and forth in a replay
// Where a replay stands between two passes (its place in the recording, the readings so far, the
// files it has handed out), to come back to; the recording's bytes are not copied.
struct RecorderMark;
std::shared_ptr<const RecorderMark> recorder_mark();
void recorder_return_to(const RecorderMark& mark);
// What a mark takes, for the viewer's figures.
std::size_t recorder_mark_bytes(const RecorderMark& mark);
// The player takes the replayed game over where it stands: from then on every reading is live and
// recorded into `path` (created or emptied), which starts with this recording up to here, so that
// the file replays the recorded game up to here and the player's from there. False with the reason.
bool replay_take_over(const char* path, std::string& error);
// What the recording held at the last reading replayed: the keys held, the mouse's motion (the
// pointer's move in screen pixels) and its button.
struct ReplayHand {
  const bool* keys;  // KEY_CODE_COUNT of them
  int motion_x, motion_y, button;
};
ReplayHand replay_hand();
// The file a take-over records into, as --record gave it beside --replay; "" for the viewer's own choice.
const std::string& replay_take_over_file();
