// What the file and folder services ask of a POSIX system: opening only regular files (a FIFO
// never blocks the game and a device is never touched), a file replaced whole through a rename,
// the folders the game keeps its settings in made private to their owner, and folder listings.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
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

long long open_file_length(std::FILE* file) {
  struct stat info;
  return fstat(fileno(file), &info) == 0 ? (long long)info.st_size : -1;
}

int regular_file_state(const char* name) {
  struct stat info;
  if (name == nullptr || name[0] == 0 || stat(name, &info) != 0) return 0;
  if (!S_ISREG(info.st_mode)) return FILE_NOT_REGULAR;
  return access(name, R_OK) == 0 ? 1 : FILE_UNREADABLE;
}

bool empty_open_file(std::FILE* file) { return ftruncate(fileno(file), 0) == 0; }

std::FILE* scratch_file() { return std::tmpfile(); }

int replace_regular_file(const char* name, const std::string& bytes) {
  struct stat old;
  const bool had = stat(name, &old) == 0;
  if (had && !S_ISREG(old.st_mode)) return 0;  // a folder or FIFO of that name is not the game's to replace
  // Beside the file, so the rename stays within one file system; the process number keeps two
  // games apart, and a leftover of a killed run of the same number is taken over.
  const std::string temporary = std::string(name) + "." + std::to_string(getpid()) + ".new";
  unlink(temporary.c_str());
  const int descriptor =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, had ? old.st_mode & 0777 : 0666);
  if (descriptor < 0) return 0;
  bool written = true;
  for (std::size_t done = 0; written && done < bytes.size();) {
    const ssize_t count = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    written = count > 0;
    if (written) done += std::size_t(count);
  }
  // On the disk before the name points at it: a crash of the machine leaves the old file or the new.
  written = fsync(descriptor) == 0 && written;
  written = close(descriptor) == 0 && written;
  if (!written || rename(temporary.c_str(), name) != 0) {
    unlink(temporary.c_str());
    return 0;
  }
  return 1;
}

namespace {

bool is_folder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool create_folders(const std::string& full) {
  if (full.empty()) return false;
  for (std::size_t slash = full.find('/', 1);; slash = full.find('/', slash + 1)) {
    const std::string part = full.substr(0, slash);
    if (!part.empty() && !is_folder(part) && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  return is_folder(full);
}

std::string make_scratch_folder(const std::string& prefix) {
  const char* variable = std::getenv("TMPDIR");
  std::string pattern = (variable && variable[0] == '/' ? std::string(variable) : "/tmp") + "/" + prefix + "-XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

std::vector<std::string> listed_folders(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = folder.empty() ? nullptr : opendir(folder.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    if (is_folder(folder + "/" + name)) names.push_back(name);
  }
  closedir(listing);
  return names;
}
