// Reading whole regular files, below the file service and the recorder alike: a whole file is
// read in one go with a bound on what it may cost. Opening them (only a regular file opens) is the
// system's part, in posix_files.cpp or its Windows twin.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/software/software.h"

long long regular_file_size(const char* name) {
  std::FILE* file = open_regular_file(name, false);
  if (!file) return -1;
  const long long size = open_file_length(file);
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
  if (length == limit && std::fgetc(file) != EOF) length = std::max(limit + 1, open_file_length(file));
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    bytes.clear();
    return -1;
  }
  return length;
}
