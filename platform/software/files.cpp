// The file service: numbered handles over stdio, little-endian signed reads and the level
// files' line rule. Reads past the end give 0 and empty lines, as the game expects. Only regular
// files are opened: a FIFO would block the game, a device never ends or is not ours to touch.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/software/software.h"

namespace {

std::vector<std::FILE*>& open_files() {
  static std::vector<std::FILE*> files(1, nullptr);  // handle 0 is never used
  return files;
}

// During a replay the files the game writes live in memory: the name behind each such handle.
std::vector<std::string>& kept_in_memory() {
  static std::vector<std::string> names;
  return names;
}

std::FILE* file_of(int handle) {
  auto& files = open_files();
  return handle > 0 && std::size_t(handle) < files.size() ? files[handle] : nullptr;
}

int keep(std::FILE* file) {
  if (!file) return 0;
  auto& files = open_files();
  for (std::size_t i = 1; i < files.size(); ++i)
    if (!files[i]) {
      files[i] = file;
      return int(i);
    }
  files.push_back(file);
  return int(files.size() - 1);
}

int read_byte(int handle) {
  std::FILE* file = file_of(handle);
  if (!file) return -1;
  return std::fgetc(file);
}

// Little-endian unsigned value of `count` bytes; missing bytes read as 0.
uint32_t read_le(int handle, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) {
    const int byte = read_byte(handle);
    if (byte < 0) return 0;  // past the end the whole value is 0
    value |= uint32_t(byte) << (8 * i);
  }
  return value;
}

// The game's settings files, by their names without a folder.
std::vector<std::string>& settings_names() {
  static std::vector<std::string> names;
  return names;
}

// The name a settings file goes by in recorded games (wherever its folder), "" for any other file.
std::string settings_name(const char* path) {
  if (path == nullptr) return "";
  const char* slash = std::strrchr(path, '/');
  const std::string name = slash ? slash + 1 : path;
  for (const std::string& setting : settings_names())
    if (setting == name) return name;
  return "";
}

// An open handle over bytes in memory: what a replay gives back, or what was read once already.
int keep_bytes(const std::string& bytes) {
  std::FILE* file = scratch_file();
  if (!file) return 0;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return keep(file);
}

}  // namespace

void file_note_settings(const std::vector<std::string>& file_names) { settings_names() = file_names; }

long long read_game_file(const char* name, const std::string& path, std::string& bytes) {
  const long long length = recording_file_read(name, read_regular_file(path.c_str(), bytes, FILE_READ_LIMIT), bytes);
  const char* slash = std::strrchr(name, '/');
  log_event(std::string("read ") + (slash ? slash + 1 : name) + " " + std::to_string(length));
  return length;
}

long long file_read_whole(const char* name, std::string& bytes) {
  return read_game_file(name ? name : "", name ? name : "", bytes);
}

int file_exists(const char* name) {
  int answer = 0;
  if (replay_file_exists(name, answer)) return answer;
  answer = regular_file_state(name);
  recording_file_exists(name, answer);
  return answer;
}

int file_open_read(const char* name) {
  const std::string setting = settings_name(name);
  if (!setting.empty()) {
    std::string content;
    if (recording_mode() == RECORDING_REPLAY) return replay_setting(name, false, content) ? keep_bytes(content) : 0;
    std::FILE* live = open_regular_file(name, false);
    recording_setting_opened(name, live);
    return keep(live);
  }
  if (recording_mode() == RECORDING_OFF) return keep(open_regular_file(name, false));
  // Any other file goes through the recorded game whole, as a level does.
  std::string bytes;
  if (file_read_whole(name, bytes) < 0) return 0;
  return keep_bytes(bytes);
}

int file_open_update(const char* name) {
  const std::string setting = settings_name(name);
  const std::string key = setting.empty() ? std::string(name ? name : "") : setting;
  if (recording_mode() == RECORDING_REPLAY) {
    std::string content;
    const bool opened = setting.empty() ? replay_update_file(name, content) : replay_setting(name, true, content);
    if (!opened) return 0;  // could not be opened when it was recorded
    const int handle = keep_bytes(content);
    if (handle == 0) return 0;
    kept_in_memory().resize(open_files().size());
    kept_in_memory()[handle] = key;
    return handle;
  }
  std::FILE* file = open_regular_file(name, true);
  if (!setting.empty()) recording_setting_opened(name, file);
  return keep(file);
}

int file_open_write(const char* name) {
  if (recording_mode() == RECORDING_REPLAY) return 0;  // a replay leaves the player's files as they are
  std::FILE* file = open_regular_file(name, true);
  if (file && !empty_open_file(file)) {
    std::fclose(file);
    return 0;
  }
  return keep(file);
}

int file_replace(const char* name, const std::string& bytes) {
  if (recording_mode() == RECORDING_REPLAY || name == nullptr || name[0] == 0) return 0;
  return replace_regular_file(name, bytes);
}

int file_read_int8(int handle) { return int8_t(read_le(handle, 1)); }
int file_read_int16(int handle) { return int16_t(read_le(handle, 2)); }
int file_read_int32(int handle) { return int32_t(read_le(handle, 4)); }

std::string file_read_line(int handle) {
  std::string line;
  std::FILE* file = file_of(handle);
  if (!file) return line;
  for (;;) {
    const int byte = std::fgetc(file);
    if (byte == EOF || byte == 10 || byte == 0) return line;
    if (byte == 13) {
      const int next = std::fgetc(file);
      if (next != 10 && next != EOF) std::ungetc(next, file);
      return line;
    }
    line.push_back(char(byte));
  }
}

long long file_length(int handle) {
  std::FILE* file = file_of(handle);
  if (!file) return 0;
  const long position = std::ftell(file);
  if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long length = std::ftell(file);
  std::fseek(file, position, SEEK_SET);
  return length < 0 ? 0 : length;
}

int file_write_byte(int handle, int value) {
  std::FILE* file = file_of(handle);
  if (!file) return 0;
  // Flushed at once: a full disk only shows when the byte leaves stdio's buffer.
  return std::fputc(value & 255, file) != EOF && std::fflush(file) == 0 ? 1 : 0;
}

void file_close(int handle) {
  std::FILE* file = file_of(handle);
  if (!file) return;
  auto& memory = kept_in_memory();
  if (std::size_t(handle) < memory.size() && !memory[handle].empty()) {
    std::string content;
    std::rewind(file);
    for (int byte; (byte = std::fgetc(file)) != EOF;) content.push_back(char(byte));
    replay_update_file_closed(memory[handle].c_str(), content);
    memory[handle].clear();
  }
  std::fclose(file);
  open_files()[handle] = nullptr;
}

void close_all_files() {
  for (std::size_t i = 1; i < open_files().size(); ++i) file_close(int(i));
}
