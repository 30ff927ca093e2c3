// A level in a link: the address of the game's page whose fragment carries one level file, its
// bytes deflated and written in base64url with a check, so a level maker can send a level as a
// line of text. The level tool makes and reads links, the editor copies and opens them, and the
// page plays the level it is opened with. A link holds the level's bytes and a short name, never
// a path.
#pragma once

#include <cstddef>
#include <string>

constexpr const char* LEVEL_LINK_SITE = "https://pavolta.github.io/pavolta/";  // where the game's page is served
constexpr std::size_t LEVEL_LINK_LIMIT = 200000;                               // characters of a link that are read
constexpr std::size_t LEVEL_LINK_LEVEL_LIMIT = std::size_t(80) << 20;          // bytes of the level it may unpack to

// The link to `site` (ending in '/' or not) whose fragment carries `level_bytes` under `name`
// (a level's name such as "nivo17": letters, digits, '-' and '_' are kept, anything else goes).
std::string make_level_link(const std::string& site, const std::string& name, const std::string& level_bytes);
// The level a link carries (the whole address, or its fragment alone): its bytes and name; false
// with the French reason when there is none, or it is cut, damaged or larger than a level may be.
bool read_level_link(const std::string& link, std::string& level_bytes, std::string& name, std::string& refusal);
