// Names and texts that come from files: the backdrop names a level may give, and the one way a
// name read from a file is shown on a terminal (a downloaded set or recording could hide terminal
// commands in its names).
#include "shell/files/file_names.h"

#include <cstdint>

namespace {

// The length of the valid UTF-8 character at `at`, 0 when the bytes there are not one (overlong
// forms, surrogates and values past U+10FFFF are not).
std::size_t utf8_length(const std::string& text, std::size_t at) {
  const uint8_t lead = uint8_t(text[at]);
  std::size_t length = 0;
  uint32_t value = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const uint8_t next = uint8_t(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    value = value << 6 | (next & 0x3F);
  }
  const uint32_t smallest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string backdrop_name_refusal(const std::string& backdrop) {
  bool climbs = false;
  std::size_t start = 0;
  while (start <= backdrop.size()) {
    std::size_t end = backdrop.find('/', start);
    if (end == std::string::npos) end = backdrop.size();
    climbs = climbs || backdrop.compare(start, end - start, "..") == 0;
    start = end + 1;
  }
  if (backdrop.empty() || (backdrop[0] != '/' && !climbs)) return "";
  return "le fond " + printable_text(backdrop) + " n'est pas dans le dossier du niveau, il est laissé de côté";
}

std::string backdrop_kind_refusal(const std::string& backdrop) {
  return "le fond " + printable_text(backdrop) + " n'est pas un simple fichier, il est laissé de côté";
}

std::string printable_text(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_length(text, at);
    const uint8_t lead = uint8_t(text[at]);
    // C1 controls are U+0080 to U+009F, written C2 80 to C2 9F.
    const bool control = length == 0 || lead < 0x20 || lead == 0x7F || (lead == 0xC2 && uint8_t(text[at + 1]) < 0xA0);
    if (control) {
      shown += '?';
      at += length == 0 ? 1 : length;
    } else {
      shown.append(text, at, length);
      at += length;
    }
  }
  return shown;
}
