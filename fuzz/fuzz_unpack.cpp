// Fuzz target: any bytes as a level set archive from someone else. The archive reader takes the
// table of contents and every member with the checks a set from anywhere gets, and what it
// accepts is then checked as a set's levels are, by the game's parser. A refusal is fine; nothing
// else is.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/levels/level_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string archive(reinterpret_cast<const char*>(data), size);
  std::vector<SetMember> members;
  std::string error;
  if (unpack_set(archive, members, error)) check_set_levels(members);
  return 0;
}
