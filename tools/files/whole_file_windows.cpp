// Putting a tool's output in place whole, on Windows: the bytes go to ".NAME.PID.part" beside the
// target, are flushed to the disk, and the file is then moved over the target in one step. Names
// are UTF-8 with '/' and reach Windows as UTF-16, as everywhere in the game.
#include <windows.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "platform/windows/windows_text.h"
#include "tools/files/whole_file.h"

namespace {

std::string folder_part(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string name_part(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What Windows said, as the C library's code the callers turn into words.
int error_of(DWORD code) {
  switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
      return ENOENT;
    default:
      return EIO;
  }
}

bool process_runs(DWORD id) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;  // someone else's, still running
  DWORD code = 0;
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

}  // namespace

bool writer_gone(unsigned long writer) {
  return DWORD(writer) == GetCurrentProcessId() || !process_runs(DWORD(writer));
}

bool write_pending(const std::string& target, const std::string& bytes, PendingFile& pending, int& error) {
  pending = PendingFile{target, ""};
  const DWORD attributes = GetFileAttributesW(wide_name(target).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = EISDIR;
    return false;
  }
  const std::string temporary =
      folder_part(target) + temporary_prefix(name_part(target)) + std::to_string(GetCurrentProcessId()) + TEMPORARY_END;
  const std::wstring wide = wide_name(temporary);
  DeleteFileW(wide.c_str());  // a leftover of a killed run that had this process number
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = error_of(GetLastError());
    return false;
  }
  bool written = true;
  for (std::size_t done = 0; written && done < bytes.size();) {
    DWORD count = 0;
    const DWORD asked = DWORD(bytes.size() - done > (1u << 30) ? (1u << 30) : bytes.size() - done);
    written = WriteFile(file, bytes.data() + done, asked, &count, nullptr) && count > 0;
    if (!written) error = error_of(GetLastError());
    done += count;
  }
  // On the disk before the name points at it.
  if (written && !FlushFileBuffers(file)) {
    error = error_of(GetLastError());
    written = false;
  }
  if (!CloseHandle(file) && written) {
    error = error_of(GetLastError());
    written = false;
  }
  if (!written) {
    DeleteFileW(wide.c_str());
    return false;
  }
  pending.temporary = temporary;
  return true;
}

bool put_in_place(PendingFile& pending, int& error) {
  if (pending.temporary.empty()) return true;
  if (!MoveFileExW(wide_name(pending.temporary).c_str(), wide_name(pending.target).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = error_of(GetLastError());
    drop_pending(pending);
    return false;
  }
  pending.temporary.clear();
  return true;
}

void drop_pending(PendingFile& pending) {
  if (!pending.temporary.empty()) DeleteFileW(wide_name(pending.temporary).c_str());
  pending.temporary.clear();
}
