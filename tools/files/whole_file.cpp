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

bool writer_gone(unsigned long writer) {
  // This process writes one file at a time, so a file of its own number found between writes is a leftover too.
  return pid_t(writer) == getpid() || (kill(pid_t(writer), 0) != 0 && errno == ESRCH);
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
