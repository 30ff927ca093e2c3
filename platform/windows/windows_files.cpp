// What the file and folder services ask of Windows, in its wide-character calls so that any name
// works ("C:/Users/Hélène/..."): only files on a disk open (no console, printer or pipe), a file is
// replaced whole through a rename, folders are made with their parents, and listed.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/software/software.h"
#include "platform/windows/windows_text.h"

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle on a regular file on a disk, or INVALID_HANDLE_VALUE (folders do not open this way).
HANDLE open_disk_file(const char* name, DWORD access, DWORD disposition) {
  if (name == nullptr || name[0] == 0) return INVALID_HANDLE_VALUE;
  const std::wstring path = wide_name(name);
  if (path.empty()) return INVALID_HANDLE_VALUE;
  HANDLE file = CreateFileW(path.c_str(), access, SHARE_ALL, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

bool is_folder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(wide_name(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Makes a new folder named as `pattern` with its last six characters ("XXXXXX") made so that no
// other has that name, and puts the name made in `pattern`.
bool make_unique_folder(std::string& pattern) {
  if (pattern.size() < 6) return false;
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  unsigned long long seed = GetTickCount64() * 6364136223846793005ULL + GetCurrentProcessId();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string name = pattern;
    for (std::size_t i = name.size() - 6; i < name.size(); ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      name[i] = digits[(seed >> 33) % 36];
    }
    if (CreateDirectoryW(wide_name(name).c_str(), nullptr)) {
      pattern = name;
      return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

}  // namespace

std::FILE* open_regular_file(const char* name, bool for_update) {
  HANDLE file = open_disk_file(name, for_update ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ,
                               for_update ? OPEN_ALWAYS : OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  const int descriptor = _open_osfhandle(intptr_t(file), (for_update ? _O_RDWR : _O_RDONLY) | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(file);
    return nullptr;
  }
  std::FILE* stream = _fdopen(descriptor, for_update ? "r+b" : "rb");
  if (!stream) _close(descriptor);
  return stream;
}

long long open_file_length(std::FILE* file) { return _filelengthi64(_fileno(file)); }

int regular_file_state(const char* name) {
  HANDLE file = open_disk_file(name, GENERIC_READ, OPEN_EXISTING);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return 1;
  }
  if (GetLastError() != ERROR_ACCESS_DENIED || name == nullptr || name[0] == 0) return 0;
  // A folder gives the same refusal as a file the player may not read: it is no plain file.
  const DWORD attributes = GetFileAttributesW(wide_name(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FILE_NOT_REGULAR : FILE_UNREADABLE;
}

bool empty_open_file(std::FILE* file) { return _chsize_s(_fileno(file), 0) == 0; }

// The C library's tmpfile() would write into the root of the drive, where a player may not.
std::FILE* scratch_file() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"pav", 0, name) == 0) return nullptr;
  std::FILE* file = _wfopen(name, L"w+bD");  // D: gone once closed
  if (!file) DeleteFileW(name);
  return file;
}

int replace_regular_file(const char* name, const std::string& bytes) {
  const std::wstring path = wide_name(name);
  if (path.empty()) return 0;
  const DWORD old = GetFileAttributesW(path.c_str());
  if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY) != 0) return 0;
  // Beside the file, so the rename stays on one volume; the process number keeps two games apart.
  const std::wstring temporary = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".new";
  HANDLE file =
      CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  bool written = true;
  for (std::size_t done = 0; written && done < bytes.size();) {
    const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD count = 0;
    written = WriteFile(file, bytes.data() + done, chunk, &count, nullptr) && count > 0;
    done += count;
  }
  // On the disk before the name points at it: a crash of the machine leaves the old file or the new.
  written = FlushFileBuffers(file) && written;
  written = CloseHandle(file) && written;
  if (!written || !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return 0;
  }
  return 1;
}

bool create_folders(const std::string& full) {
  if (full.empty()) return false;
  for (std::size_t slash = full.find_first_of("/\\", 1);; slash = full.find_first_of("/\\", slash + 1)) {
    const std::string part = full.substr(0, slash);
    // "C:" and "//server/share" are there or not: nothing to make.
    const bool root = part.size() == 2 && part[1] == ':';
    if (!part.empty() && !root && !is_folder(part) && !CreateDirectoryW(wide_name(part).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
    if (slash == std::string::npos) break;
  }
  return is_folder(full);
}

// The tools name their scratch files through the C++ library's narrow names, which hold no
// accents on Windows: the temporary folder's short form has none ("C:/users/HLNE~1/...").
std::string make_scratch_folder(const std::string& prefix) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t short_folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return "";
  const DWORD short_length = GetShortPathNameW(folder, short_folder, MAX_PATH + 1);
  std::string pattern = utf8_name(short_length > 0 && short_length <= MAX_PATH ? short_folder : folder, true);
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += prefix + "-XXXXXX";
  return make_unique_folder(pattern) ? pattern : "";
}

std::vector<std::string> listed_folders(const std::string& folder) {
  std::vector<std::string> names;
  if (folder.empty()) return names;
  WIN32_FIND_DATAW entry;
  HANDLE listing = FindFirstFileW(wide_name(folder + "/*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = utf8_name(entry.cFileName, false);
    if (name.empty() || name[0] == '.' || (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0) continue;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) names.push_back(name);
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
  return names;
}
