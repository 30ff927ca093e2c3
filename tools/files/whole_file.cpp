// Putting a tool's output in place whole, through a temporary file beside it that is renamed over
// it once every byte is on the disk. The temporary file's name holds the writer's process number,
// so that a later run can tell one left by a killed writer from one being written.
#include "tools/files/whole_file.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace {

constexpr std::size_t NAME_KEPT = 200;  // room for the dots and the process number within a name's 255 bytes
constexpr const char* TEMPORARY_END = ".part";

std::string folder_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

std::string name_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool write_all(int descriptor, const std::string& bytes, int& error) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t count = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      error = count < 0 ? errno : ENOSPC;
      return false;
    }
    done += std::size_t(count);
  }
  return true;
}

// A device or a pipe cannot be renamed over: it gets the bytes as they are, checked through close.
bool write_through(const std::string& target, const std::string& bytes, int& error) {
  const int descriptor = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) {
    error = errno;
    return false;
  }
  bool written = write_all(descriptor, bytes, error);
  if (close(descriptor) != 0 && written) {
    error = errno;
    written = false;
  }
  return written;
}

}  // namespace

std::string temporary_prefix(const std::string& file_name) { return "." + file_name.substr(0, NAME_KEPT) + "."; }

bool is_stale_temporary(const std::string& name, const std::string& file_name) {
  const std::string prefix = temporary_prefix(file_name);
  const std::size_t end_size = std::char_traits<char>::length(TEMPORARY_END);
  if (name.size() <= prefix.size() + end_size || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - end_size, end_size, TEMPORARY_END) != 0)
    return false;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - end_size);
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const pid_t writer = pid_t(std::stol(digits));
  // This process writes one file at a time, so a file of its own number found between writes is a leftover too.
  return writer == getpid() || (kill(writer, 0) != 0 && errno == ESRCH);
}

bool write_pending(const std::string& target, const std::string& bytes, PendingFile& pending, int& error) {
  pending = PendingFile{target, ""};
  struct stat old;
  const bool had = stat(target.c_str(), &old) == 0;
  if (had && S_ISDIR(old.st_mode)) {
    error = EISDIR;
    return false;
  }
  if (had && !S_ISREG(old.st_mode)) return write_through(target, bytes, error);
  // A link stays a link: the file it names is the one replaced.
  if (had) {
    char* resolved = realpath(target.c_str(), nullptr);
    if (resolved) {
      pending.target = resolved;
      free(resolved);
    }
  }
  const std::string temporary = folder_part(pending.target) + temporary_prefix(name_part(pending.target)) +
                                std::to_string(getpid()) + TEMPORARY_END;
  unlink(temporary.c_str());  // a leftover of a killed run that had this process number
  const int descriptor =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, had ? old.st_mode & 0777 : 0666);
  if (descriptor < 0) {
    error = errno;
    return false;
  }
  // Replacing keeps who owns the file and who may read it, whatever this process's umask; where the
  // system refuses that, the new file is this writer's, as a new file would be.
  const bool kept = !had || (fchmod(descriptor, old.st_mode & 07777) == 0 &&
                             (geteuid() != 0 || fchown(descriptor, old.st_uid, old.st_gid) == 0));
  static_cast<void>(kept);
  bool written = write_all(descriptor, bytes, error);
  // On the disk before the name points at it: a crash of the machine leaves the old file or the new.
  if (written && fsync(descriptor) != 0) {
    error = errno;
    written = false;
  }
  if (close(descriptor) != 0 && written) {
    error = errno;
    written = false;
  }
  if (!written) {
    unlink(temporary.c_str());
    return false;
  }
  pending.temporary = temporary;
  return true;
}

bool put_in_place(PendingFile& pending, int& error) {
  if (pending.temporary.empty()) return true;  // written straight through
  if (rename(pending.temporary.c_str(), pending.target.c_str()) != 0) {
    error = errno;
    drop_pending(pending);
    return false;
  }
  pending.temporary.clear();
  return true;
}

void drop_pending(PendingFile& pending) {
  if (!pending.temporary.empty()) unlink(pending.temporary.c_str());
  pending.temporary.clear();
}

bool write_whole_file(const std::string& path, const std::string& bytes, int* error) {
  PendingFile pending;
  int failure = 0;
  const bool done = write_pending(path, bytes, pending, failure) && put_in_place(pending, failure);
  if (error) *error = done ? 0 : failure;
  return done;
}
