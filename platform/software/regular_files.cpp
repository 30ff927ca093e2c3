// Opening and reading regular files, below the file service and the recorder alike: only a
// regular file opens, so a FIFO never blocks the game and a device is never touched, and a whole
// file is read in one go with a bound on what it may cost.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/software/software.h"

std::FILE* open_regular_file(const char* name, bool for_update) {
  if (name == nullptr || name[0] == 0) return nullptr;
  struct stat info;
  // Looked at before opening, so no FIFO is waited on and no device is opened at all.
  if (stat(name, &info) == 0 && !S_ISREG(info.st_mode)) return nullptr;
  const int flags = (for_update ? O_RDWR | O_CREAT : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int descriptor = open(name, flags, 0666);
  if (descriptor < 0) return nullptr;
  // And what was opened is looked at again: the name may have been replaced in between.
  const int status_flags = fcntl(descriptor, F_GETFL);
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || status_flags < 0 ||
      fcntl(descriptor, F_SETFL, status_flags & ~O_NONBLOCK) != 0) {
    close(descriptor);
    return nullptr;
  }
  std::FILE* file = fdopen(descriptor, for_update ? "r+b" : "rb");
  if (!file) close(descriptor);
  return file;
}

long long regular_file_size(const char* name) {
  std::FILE* file = open_regular_file(name, false);
  if (!file) return -1;
  struct stat info;
  const long long size = fstat(fileno(file), &info) == 0 ? (long long)info.st_size : -1;
  std::fclose(file);
  return size;
}

long long read_regular_file(const char* name, std::string& bytes, long long limit) {
  bytes.clear();
  std::FILE* file = open_regular_file(name, false);
  if (!file) return -1;
  char block[65536];
  std::size_t got = 0;
  while ((long long)bytes.size() < limit &&
         (got = std::fread(block, 1, std::size_t(std::min<long long>(sizeof block, limit - (long long)bytes.size())),
                           file)) > 0)
    bytes.append(block, got);
  long long length = (long long)bytes.size();
  // Past the limit only the length is wanted: what the system says, and at least one byte more.
  if (length == limit && std::fgetc(file) != EOF) {
    struct stat info;
    length = std::max(limit + 1, fstat(fileno(file), &info) == 0 ? (long long)info.st_size : 0);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    bytes.clear();
    return -1;
  }
  return length;
}
