// A level set as one file: the set's folder (its levels, their sources and backdrops, set.txt)
// packed into a plain ZIP archive that any archiver opens, and unpacked back into a folder. An
// archive comes from anywhere, so every name is checked before anything is written: a set is one
// flat folder, and no name may lead out of it.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/software/raw_deflate.h"
#include "tools/levels/level_tool.h"
#include "tools/words/tool_words.h"

namespace {

// Turns a list of named byte strings into ZIP bytes and back, and builds such a list from a
// folder. collect_set gathers and checks the files, pack_set lays them out, and unpack_set
// rebuilds the list from an archive, leaving the writing of files to its caller. Collecting and
// unpacking share the same refusal helpers, so both apply the same limits in the same words.
// pack_set checks nothing itself and relies on members that already passed those checks. An empty
// refusal string means accepted throughout.
constexpr uint32_t LOCAL_HEADER = 0x04034b50;
constexpr uint32_t CENTRAL_HEADER = 0x02014b50;
constexpr uint32_t END_OF_DIRECTORY = 0x06054b50;
constexpr int LOCAL_HEADER_SIZE = 30;
constexpr int CENTRAL_HEADER_SIZE = 46;
constexpr int END_OF_DIRECTORY_SIZE = 22;
constexpr int STORED = 0, DEFLATED = 8;
constexpr uint16_t UTF8_NAMES = 1 << 11;
// Year since 1980 from bit 9, month from bit 5, day below: 0 + 32 + 1 = 33.
constexpr uint16_t DOS_DATE_1980_01_01 = (0 << 9) | (1 << 5) | 1;  // archives of the same set are the same bytes

// Low byte first, as ZIP stores numbers; bits above the sixteenth are dropped. LOCAL_HEADER thus
// goes out through put32 as the bytes 50 4b 03 04.
void put16(std::string& out, uint32_t value) {
  out += char(value & 0xff);
  out += char((value >> 8) & 0xff);
}
void put32(std::string& out, uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}
// Does no bounds check: the caller must know that at + 1 is inside the string. The uint8_t casts
// keep bytes of 128 and up from being sign-extended into the higher bits.
uint32_t get16(const std::string& in, std::size_t at) {
  return uint32_t(uint8_t(in[at])) | uint32_t(uint8_t(in[at + 1])) << 8;
}
uint32_t get32(const std::string& in, std::size_t at) { return get16(in, at) | get16(in, at + 2) << 16; }

uint32_t crc_of(const std::string& bytes) {
  return uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

// Raw deflate, as ZIP wants it; empty when it would not save anything.
std::string deflate_if_smaller(const std::string& bytes) {
  const std::string packed = deflate_raw(bytes);
  // An empty result tells pack_set to store the bytes as they are. Equal sizes count as no saving,
  // and an empty member ends up stored too.
  return packed.size() < bytes.size() ? packed : "";
}

bool is_level_name(const std::string& name) {
  // Nine is "nivo", one digit and ".zor", so digits below is never empty and digits[0] exists.
  // "nivo12.zor" leaves "12"; "nivo0.zor" and "nivo01.zor" fail on the leading zero.
  if (name.size() < 9 || name.compare(0, 4, "nivo") != 0 || name.compare(name.size() - 4, 4, ".zor") != 0) return false;
  const std::string digits = name.substr(4, name.size() - 8);
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) && digits[0] != '0';
}

}  // namespace

std::string set_count_refusal(std::size_t count) {
  return count > MAX_SET_MEMBERS ? fill(_("holds more than {1} files"), {std::to_string(MAX_SET_MEMBERS)}) : "";
}

// The name is judged first, so a bad name leaves total untouched. Otherwise total is the running
// sum over the whole set: start it at 0 and pass the same variable for each member.
std::string set_member_refusal(const std::string& name, std::size_t size, std::size_t& total) {
  if (!set_member_name_allowed(name))
    return fill(_("holds \"{1}\", a name that does not stay inside the set's folder"), {name});
  // Added before the test, so a refused size stays in the sum; callers stop at the first refusal.
  total += size;
  if (size > MAX_SET_FILE_BYTES || total > MAX_SET_BYTES) return fill(_("{1}: larger than a set may be"), {name});
  return "";
}

bool set_member_name_allowed(const std::string& name) {
  if (name.empty() || name.size() > 255 || name == "." || name == ".." || name[0] == '.') return false;
  // Separators of both kinds and the drive colon are refused on every platform. The cast lets
  // UTF-8 bytes above 127 through, which a signed char would turn negative and so below 32.
  for (const char c : name)
    if (c == '/' || c == '\\' || c == ':' || uint8_t(c) < 32 || c == 127) return false;
  return true;
}

std::string pack_set(const std::vector<SetMember>& members) {
  std::string archive, directory;
  for (const SetMember& member : members) {
    const std::string packed = deflate_if_smaller(member.bytes);
    const bool deflated = !packed.empty();
    const std::string& data = deflated ? packed : member.bytes;
    const uint32_t crc = crc_of(member.bytes);
    // Taken before the local header is appended: the directory entry must point at that header,
    // not at the data.
    const uint32_t offset = uint32_t(archive.size());
    // Both headers hold the same fields in the same order from the needed version to the extra
    // length, so one pass writes both. The central one adds the maker's version before them and 14
    // bytes after: 30 + 2 + 14 = 46.
    for (std::string* header : {&archive, &directory}) {
      const bool central = header == &directory;
      put32(*header, central ? CENTRAL_HEADER : LOCAL_HEADER);
      if (central) put16(*header, 20);  // made by: the same version it needs
      put16(*header, 20);
      put16(*header, UTF8_NAMES);
      put16(*header, deflated ? DEFLATED : STORED);
      put16(*header, 0);
      put16(*header, DOS_DATE_1980_01_01);
      put32(*header, crc);
      put32(*header, uint32_t(data.size()));
      put32(*header, uint32_t(member.bytes.size()));
      put16(*header, uint32_t(member.name.size()));
      put16(*header, 0);
      if (central) {
        put16(*header, 0);            // comment
        put16(*header, 0);            // disk
        put16(*header, 0);            // internal attributes
        put32(*header, 0644u << 16);  // a plain file, rw-r--r--
        put32(*header, offset);
      }
      *header += member.name;
    }
    archive += data;
  }
  const uint32_t directory_at = uint32_t(archive.size());
  archive += directory;
  put32(archive, END_OF_DIRECTORY);
  put16(archive, 0);
  put16(archive, 0);
  // The count goes in twice, for this disk and for the whole archive, which are the same in a
  // one-part archive.
  put16(archive, uint32_t(members.size()));
  put16(archive, uint32_t(members.size()));
  put32(archive, uint32_t(directory.size()));
  put32(archive, directory_at);
  put16(archive, 0);
  return archive;
}

// On false, members may still hold those unpacked before the failure, so use it only on true. An
// archive with no entries succeeds with an empty list; check_set_levels is what refuses that.
bool unpack_set(const std::string& archive, std::vector<SetMember>& members, std::string& error) {
  members.clear();
  // The end record sits at the very end unless the archive carries a comment after it.
  std::size_t end = std::string::npos;
  // Searches backwards from the last place a 22-byte record fits, through the longest comment a
  // 16-bit length allows. The break at 0 comes before the decrement, which would otherwise wrap
  // the unsigned index.
  for (std::size_t at = archive.size() >= END_OF_DIRECTORY_SIZE ? archive.size() - END_OF_DIRECTORY_SIZE : 0;
       archive.size() >= END_OF_DIRECTORY_SIZE; --at) {
    if (get32(archive, at) == END_OF_DIRECTORY) {
      end = at;
      break;
    }
    if (at == 0 || archive.size() - at > END_OF_DIRECTORY_SIZE + 0xffff) break;
  }
  if (end == std::string::npos) {
    error = _("not a ZIP archive");
    return false;
  }
  const uint32_t count = get16(archive, end + 10);
  std::size_t at = get32(archive, end + 16);
  error = set_count_refusal(count);
  if (!error.empty()) return false;
  std::size_t total = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // The bound is tested first so get32 stays inside the string. It also catches an offset from
    // the end record, or a skip from the previous entry, that leads too far.
    if (at + CENTRAL_HEADER_SIZE > end || get32(archive, at) != CENTRAL_HEADER) {
      error = _("its table of contents is damaged");
      return false;
    }
    const uint32_t flags = get16(archive, at + 8), method = get16(archive, at + 10), crc = get32(archive, at + 16);
    // Sizes come from the directory because other archivers may leave them zero in the local
    // header and write them after the data.
    const std::size_t packed_size = get32(archive, at + 20), size = get32(archive, at + 24);
    const std::size_t name_size = get16(archive, at + 28), skip = get16(archive, at + 30) + get16(archive, at + 32);
    const std::size_t local = get32(archive, at + 42);
    if (at + CENTRAL_HEADER_SIZE + name_size > end) {
      error = _("its table of contents is damaged");
      return false;
    }
    SetMember member;
    member.name = archive.substr(at + CENTRAL_HEADER_SIZE, name_size);
    at += CENTRAL_HEADER_SIZE + name_size + skip;
    // Checked ahead of the other refusals, which quote the name. The call only fetches the
    // wording, and returns before it touches total.
    if (!set_member_name_allowed(member.name)) {
      error = set_member_refusal(member.name, size, total);
      return false;
    }
    if ((flags & 1) != 0 || (method != STORED && method != DEFLATED)) {
      error = fill(_("{1}: encrypted or packed in a way this tool does not read"), {member.name});
      return false;
    }
    // The declared size is held to the limits before anything is inflated to it.
    error = set_member_refusal(member.name, size, total);
    if (!error.empty()) return false;
    if (local + LOCAL_HEADER_SIZE > archive.size() || get32(archive, local) != LOCAL_HEADER) {
      error = fill(_("{1}: damaged"), {member.name});
      return false;
    }
    // The local header's own name and extra lengths count here, since its extra field may differ
    // in length from the directory's.
    const std::size_t data = local + LOCAL_HEADER_SIZE + get16(archive, local + 26) + get16(archive, local + 28);
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (data > archive.size() || packed_size > archive.size() - data) {
      error = fill(_("{1}: cut short"), {member.name});
      return false;
    }
    const std::string packed = archive.substr(data, packed_size);
    if (method == STORED ? packed_size != size : !inflate_raw(packed, size, member.bytes)) {
      error = fill(_("{1}: damaged"), {member.name});
      return false;
    }
    if (method == STORED) member.bytes = packed;
    if (crc_of(member.bytes) != crc) {
      error = fill(_("{1}: damaged (its check sum differs)"), {member.name});
      return false;
    }
    // A flat folder holds one file of a name, so a second would replace the first.
    for (const SetMember& earlier : members)
      if (earlier.name == member.name) {
        error = fill(_("holds {1} twice"), {member.name});
        return false;
      }
    members.push_back(std::move(member));
  }
  return true;
}

// Members that are not levels are passed over, and the first bad level ends the check.
std::string check_set_levels(const std::vector<SetMember>& members) {
  bool first = false;
  for (const SetMember& member : members) {
    if (!is_level_name(member.name)) continue;
    first = first || member.name == "nivo1.zor";
    const ParsedLevel parsed = parse_level(member.bytes, member.name, 0, true);
    if (!parsed.refusal.empty()) return member.name + ": " + parsed.refusal;
    const std::string backdrop_refusal = backdrop_name_refusal(parsed.level.backdrop);
    if (!backdrop_refusal.empty()) return member.name + ": " + backdrop_refusal;
  }
  return first ? "" : _("holds no nivo1.zor, the level a set starts with");
}

bool collect_set(const std::string& folder, std::vector<SetMember>& members, std::string& error) {
  namespace fs = std::filesystem;
  members.clear();
  std::error_code failure;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder, failure)) {
    const std::string name = entry.path().filename().string();
    const bool level = is_level_name(name);
    // Swaps the ending to reuse the level test: "nivo12.txt" is tried as "nivo12.zor". The size
    // test comes first so that the subtraction cannot wrap.
    const bool source = name.size() > 8 && is_level_name(name.substr(0, name.size() - 4) + ".zor") &&
                        name.compare(name.size() - 4, 4, ".txt") == 0;
    if (level || source || name == SET_DESCRIPTION_FILE) names.push_back(name);
  }
  if (failure) {
    error = _("cannot be read");
    return false;
  }
  // What unpack would refuse is refused here at once, in its words, before anything is read.
  error = set_count_refusal(names.size());
  if (!error.empty()) return false;
  // Directory order is not fixed, so sorting gives the same folder the same archive. The order is
  // by bytes: nivo10.zor comes before nivo2.zor.
  std::sort(names.begin(), names.end());
  std::size_t total = 0;
  // The list grows while it is walked, as levels add their backdrops. Hence the index, the size
  // read afresh each round and the copied name: push_back may move the strings.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name = names[i];
    const std::string path = folder + "/" + name;
    // A link could be to any file of the packer's (his keys, the system's passwords): a set
    // holds the plain files of its folder and nothing else.
    if (fs::is_symlink(fs::symlink_status(path, failure))) {
      error = fill(_("{1}: a symbolic link (a set holds plain files only)"), {name});
      return false;
    }
    if (!fs::is_regular_file(fs::symlink_status(path, failure))) continue;  // a folder or FIFO is no part of a set
    const std::uintmax_t size = fs::file_size(path, failure);
    if (failure) continue;
    // Cut to one byte over the set's limit, which is still refused but cannot be shortened into an
    // acceptable number where size_t is narrower than the file size.
    error = set_member_refusal(name, std::size_t(std::min<std::uintmax_t>(size, MAX_SET_BYTES + 1)), total);
    if (!error.empty()) return false;
    bool ok = false;
    SetMember member{name, read_whole_file(path, ok)};
    // An unreadable file is left out without a refusal; if it was nivo1.zor, check_set_levels
    // refuses the set at the end.
    if (!ok) continue;
    if (is_level_name(name)) {
      const ParsedLevel parsed = parse_level(member.bytes, name, 0, true);
      if (!parsed.refusal.empty()) {
        error = name + ": " + parsed.refusal;
        return false;
      }
      const std::string& backdrop = parsed.level.backdrop;
      // Levels may share a backdrop; adding it once keeps out the duplicate that unpack_set would
      // refuse.
      const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n == backdrop; });
      // A link is queued as well, even a dangling one, so that its own turn refuses it by name. A
      // backdrop that is not in the folder is simply not added.
      if (!backdrop.empty() && !known && set_member_name_allowed(backdrop) &&
          (fs::is_regular_file(folder + "/" + backdrop, failure) || fs::is_symlink(folder + "/" + backdrop, failure)))
        names.push_back(backdrop);  // read in its turn, after the levels
    }
    members.push_back(std::move(member));
    // Counted again because backdrops join after the first count was passed.
    error = set_count_refusal(members.size());
    if (!error.empty()) return false;
  }
  error = check_set_levels(members);
  return error.empty();
}
