// Putting a tool's output in place whole: the bytes go to a new file beside the old one, are handed
// to the disk and closed with every error seen, and only then renamed over it. A full disk, a
// read-only folder or a kill midway leaves the old file as it was.
#pragma once

#include <string>

// A file written beside its target and not yet in its place.
struct PendingFile {
  std::string target;     // the name the file is put under
  std::string temporary;  // where its bytes lie meanwhile; empty when they went straight to a device
};

// Writes `bytes` beside `target` (a link is followed to the file it names; a device or a pipe such as
// /dev/stdout is written straight through). false with errno's code in `error` when the bytes are
// not all on the disk; nothing is then left behind.
bool write_pending(const std::string& target, const std::string& bytes, PendingFile& pending, int& error);
// Renames the written file over its target; false with errno's code, the temporary file then removed.
bool put_in_place(PendingFile& pending, int& error);
// Removes a written file that is not to be put in place.
void drop_pending(PendingFile& pending);

// Both steps at once. false with errno's code in `error` (when given); the old file is then whole.
bool write_whole_file(const std::string& path, const std::string& bytes, int* error = nullptr);

// The start of the names of `target`'s temporary files, in its folder (".NAME."), and whether a name
// is one of them left by a process that no longer runs, such as an earlier save that was killed.
std::string temporary_prefix(const std::string& file_name);
bool is_stale_temporary(const std::string& name, const std::string& file_name);

// The end of every temporary file's name, after the writer's process number.
inline constexpr const char* TEMPORARY_END = ".part";
// True when the process of this number no longer runs, or is this one (which writes one file at a time).
bool writer_gone(unsigned long writer);
