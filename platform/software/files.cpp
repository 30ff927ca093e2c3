// The file service: numbered handles over stdio, little-endian signed reads and the level
// files' line rule. Reads past the end give 0 and empty lines, as the game expects.
#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "platform/software/software.h"

namespace {

std::vector<std::FILE*>& open_files() {
  static std::vector<std::FILE*> files(1, nullptr);  // handle 0 is never used
  return files;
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

}  // namespace

int file_open_read(const char* name) { return keep(std::fopen(name, "rb")); }

int file_open_update(const char* name) {
  std::FILE* file = std::fopen(name, "r+b");
  if (!file) file = std::fopen(name, "w+b");
  return keep(file);
}

int file_open_write(const char* name) { return keep(std::fopen(name, "wb")); }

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

void file_write_byte(int handle, int value) {
  std::FILE* file = file_of(handle);
  if (file) std::fputc(value & 255, file);
}

void file_close(int handle) {
  std::FILE* file = file_of(handle);
  if (!file) return;
  std::fclose(file);
  open_files()[handle] = nullptr;
}

void close_all_files() {
  for (std::size_t i = 1; i < open_files().size(); ++i) file_close(int(i));
}
