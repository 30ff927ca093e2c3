// Levels in links. The fragment is "nom=NAME&niveau=1.DATA.CHECK": version 1, DATA the base64url
// of the level's size (4 bytes, little-endian) and its bytes in raw deflate, CHECK the CRC-32 of
// the level's bytes in 8 hex digits. The size is checked against the limit before anything is
// inflated, and the inflated bytes must be exactly that many, with that check.
#include "platform/software/level_link.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>

#include "platform/software/raw_deflate.h"

namespace {

// The texts read_level_link returns through `refusal`. DAMAGED serves several failures: missing
// dots, bad base64url, a malformed check, a failed inflate or a CRC that differs.
const char* const NO_LEVEL = "Ce lien ne contient pas de niveau";
const char* const DAMAGED = "Ce lien est coupé ou abîmé : le niveau ne peut en être tiré";
const char* const TOO_LONG = "Ce lien est trop long pour un niveau";
const char* const TOO_BIG = "Le niveau de ce lien est plus grand qu'un niveau ne peut l'être";
const char* const OTHER_VERSION = "Ce lien a été fait par une autre version du jeu";

// The order is the encoding: a character's index is its 6-bit value, and base64url_value repeats
// the same ranges by arithmetic, so the two must change together.
constexpr char BASE64URL[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t NAME_LIMIT = 64;

uint32_t crc_of(const std::string& bytes) {
  return uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

std::string base64url(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  uint32_t bits = 0;
  int count = 0;
  for (const char c : bytes) {
    // The cast keeps a byte above 127 from sign-extending over the bits still waiting. Bits
    // already written fall off the top, which is harmless since fewer than 6 are pending here.
    bits = (bits << 8) | uint8_t(c);
    count += 8;
    while (count >= 6) {
      count -= 6;
      out.push_back(BASE64URL[(bits >> count) & 63]);
    }
  }
  // The 2 or 4 bits left are padded with zeros on the right and no '=' is added: the single byte
  // 0xFF becomes "_w" (63, then 3 << 4 = 48).
  if (count > 0) out.push_back(BASE64URL[(bits << (6 - count)) & 63]);
  return out;
}

int base64url_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// False for a character outside the alphabet, or left-over bits that a writer would not leave.
bool from_base64url(const std::string& text, std::string& bytes) {
  bytes.clear();
  uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const int value = base64url_value(c);
    if (value < 0) return false;
    bits = (bits << 6) | uint32_t(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(char((bits >> count) & 255));
    }
  }
  // Six bits left means a lone last character that completes no byte. Otherwise the padding must
  // be zero: "_w" gives 0xFF, while "_x" leaves a 1 bit and is refused.
  return count < 6 && (bits & ((1u << count) - 1)) == 0;
}

// Used both when writing and when reading a link, so a name typed into a link by hand is filtered
// too. "nivo 17!" becomes "nivo17"; the result may be empty.
std::string kept_name(const std::string& name) {
  std::string out;
  for (const char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (plain && out.size() < NAME_LIMIT) out.push_back(c);
  }
  return out;
}

// The value of `key` among the fragment's "key=value" pairs joined by '&'; false when absent.
bool fragment_value(const std::string& fragment, const std::string& key, std::string& value) {
  std::size_t start = 0;
  // After the last pair `start` is size + 1, which ends the loop; `<=` still lets an empty last
  // pair be looked at.
  while (start <= fragment.size()) {
    std::size_t end = fragment.find('&', start);
    if (end == std::string::npos) end = fragment.size();
    const std::string pair = fragment.substr(start, end - start);
    // The '=' is part of the comparison, so "niveaux=" does not match "niveau". The first matching
    // pair wins.
    if (pair.compare(0, key.size() + 1, key + "=") == 0) {
      value = pair.substr(key.size() + 1);
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string make_level_link(const std::string& site, const std::string& name, const std::string& level_bytes) {
  std::string payload;
  const uint32_t size = uint32_t(level_bytes.size());
  for (int i = 0; i < 4; ++i) payload.push_back(char((size >> (8 * i)) & 255));
  payload += deflate_raw(level_bytes);
  char check[9];
  std::snprintf(check, sizeof check, "%08x", unsigned(crc_of(level_bytes)));
  std::string address = site;
  if (address.empty() || address.back() != '/') address += '/';
  const std::string shown = kept_name(name);
  return address + "#" + (shown.empty() ? "" : "nom=" + shown + "&") + "niveau=1." + base64url(payload) + "." + check;
}

// `level_bytes` stays empty on every failure and `refusal` is written only then. `name` may
// already be set when a later check fails.
bool read_level_link(const std::string& link, std::string& level_bytes, std::string& name, std::string& refusal) {
  level_bytes.clear();
  name.clear();
  if (link.size() > LEVEL_LINK_LIMIT) {
    refusal = TOO_LONG;
    return false;
  }
  std::string text = link;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  const std::size_t hash = text.find('#');
  const std::string fragment = hash == std::string::npos ? text : text.substr(hash + 1);
  std::string value;
  if (!fragment_value(fragment, "niveau", value)) {
    refusal = NO_LEVEL;
    return false;
  }
  std::string given_name;
  if (fragment_value(fragment, "nom", given_name)) name = kept_name(given_name);
  // Data lies between the first and last dot, so "1.abc" with its single dot is refused. An extra
  // dot ends up in the data, where the alphabet check rejects it.
  const std::size_t first_dot = value.find('.'), last_dot = value.rfind('.');
  if (first_dot == std::string::npos || last_dot == first_dot) {
    refusal = DAMAGED;
    return false;
  }
  if (value.substr(0, first_dot) != "1") {
    refusal = OTHER_VERSION;
    return false;
  }
  const std::string data = value.substr(first_dot + 1, last_dot - first_dot - 1);
  const std::string check = value.substr(last_dot + 1);
  std::string payload;
  unsigned expected = 0;
  int consumed = 0;
  // %n tells how far the number reached: "12g45678" has 8 characters but stops at 2, so it is
  // refused.
  if (!from_base64url(data, payload) || payload.size() < 4 || check.size() != 8 ||
      std::sscanf(check.c_str(), "%8x%n", &expected, &consumed) != 1 || consumed != 8) {
    refusal = DAMAGED;
    return false;
  }
  uint32_t size = 0;
  // Lowest byte first, as make_level_link wrote it: 44, 1, 0, 0 gives 44 + 256 = 300.
  for (int i = 0; i < 4; ++i) size |= uint32_t(uint8_t(payload[std::size_t(i)])) << (8 * i);
  if (size > LEVEL_LINK_LEVEL_LIMIT) {
    refusal = TOO_BIG;
    return false;
  }
  std::string bytes;
  if (!inflate_raw(payload.substr(4), size, bytes) || crc_of(bytes) != expected) {
    refusal = DAMAGED;
    return false;
  }
  level_bytes = std::move(bytes);
  return true;
}
