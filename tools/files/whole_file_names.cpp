// What every system's whole-file writer shares: the names of the temporary files, which of them
// an earlier writer left behind, and the two steps at once.
#include <cstddef>
#include <string>

#include "tools/files/whole_file.h"

namespace {

constexpr std::size_t NAME_KEPT = 200;  // room for the dots and the process number within a name's 255 bytes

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
  return writer_gone(std::stoul(digits));
}

bool write_whole_file(const std::string& path, const std::string& bytes, int* error) {
  PendingFile pending;
  int failure = 0;
  const bool done = write_pending(path, bytes, pending, failure) && put_in_place(pending, failure);
  if (error) *error = done ? 0 : failure;
  return done;
}
