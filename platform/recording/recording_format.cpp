// The recorded game's file format: writing and reading its header and records, with every limit
// checked before anything is taken from the bytes.
#include "platform/recording/recording_format.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/software/software.h"

// Turns a recording's header and stream records into bytes and back, and packs and unpacks the
// files they carry. Reading goes through one Cursor that moves the caller's position and remembers
// when the bytes ran out, so decoders can read several fields and check once. The header must be
// decoded first, since it leaves position on the first record; decode_record is then called until
// it returns something other than DECODE_OK. File contents stay compressed in the Record until
// inflate_record is called, which lets carried_file_bytes add up their claimed sizes beforehand.
// Writing only produces format 2, while reading also accepts format 1.
const char* const RECORDING_DAMAGED = "Cette partie enregistree est abimee\n elle ne peut etre rejouee";
const char* const RECORDING_TOO_BIG = "Cette partie enregistree est trop grosse\n elle ne peut etre rejouee";

namespace {

const char* const NOT_A_RECORDING = "Ce fichier n'est pas une partie enregistree\n ";
const char* const CANNOT_OPEN = "La partie enregistree ne peut etre ouverte\n ";

// ---- byte-level writing and reading

void put_u8(std::string& out, int value) { out.push_back(char(value & 255)); }

void put_le(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 255));
}

// Seven bits a byte, lowest first, with the top bit set on each byte but the last: 300 becomes
// 0xAC 0x02.
void put_varint(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(char((value & 0x7f) | 0x80));
    value >>= 7;
  }
  out.push_back(char(value));
}

// Small changes either way take one byte.
void put_signed(std::string& out, long long value) {
  // The sign goes in the lowest bit: 0, -1, 1, -2 become 0, 1, 2, 3, so -64 to 63 fit one byte.
  // Adding 1 before negating keeps the most negative value from overflowing.
  put_varint(out, value < 0 ? (uint64_t(-(value + 1)) << 1) | 1 : uint64_t(value) << 1);
}

// A name over NAME_LIMIT is cut to its first 255 bytes, so that the length byte always agrees with
// what follows it.
void put_name(std::string& out, const std::string& name) {
  const std::size_t length = std::min(name.size(), NAME_LIMIT);
  put_u8(out, int(length));
  out.append(name, 0, length);
}

// Both members are references, so each read moves the caller's own position. Once set, cut stays
// set; the numeric readers return 0 when bytes are missing, and only cut tells that from a real 0.
struct Cursor {
  const std::string& bytes;
  std::size_t& position;
  bool cut = false;  // ran past the end

  // Checks without moving. Subtracting from the size, rather than adding count to position, cannot
  // wrap round as long as position is within the bytes.
  bool take(std::size_t count) {
    if (bytes.size() - position < count) {
      cut = true;
      return false;
    }
    return true;
  }
  int u8() {
    if (!take(1)) return 0;
    return uint8_t(bytes[position++]);
  }
  uint64_t le(int count) {
    if (!take(std::size_t(count))) return 0;
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value |= uint64_t(uint8_t(bytes[position++])) << (8 * i);
    return value;
  }
  // At most 10 bytes; false for a longer one.
  bool varint(uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 70; shift += 7) {
      if (!take(1)) return false;
      const int byte = uint8_t(bytes[position++]);
      value |= uint64_t(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return true;
    }
    // Ten bytes that all ask for another: false with cut still unset, so decode_record calls it
    // bad rather than cut.
    return false;
  }
  // The limit applies to the magnitude after the sign bit is removed, so the accepted range is
  // -limit - 1 to limit. Callers that need a non-negative value, or nothing below -1, test that
  // themselves.
  bool signed_value(long long& value, long long limit) {
    uint64_t raw = 0;
    if (!varint(raw)) return false;
    const uint64_t magnitude = raw >> 1;
    if (magnitude > uint64_t(limit)) return false;
    value = (raw & 1) ? -(long long)magnitude - 1 : (long long)magnitude;
    return true;
  }
  bool name(std::string& out) {
    const int length = u8();
    if (cut || !take(std::size_t(length))) return false;
    out.assign(bytes, position, std::size_t(length));
    position += std::size_t(length);
    return true;
  }
};

}  // namespace

// Passing an earlier result as digest continues it, so data digested in pieces gives the same
// value as in one go.
uint64_t digest_bytes(const void* data, std::size_t size, uint64_t digest) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    digest ^= bytes[i];
    digest *= 0x100000001b3ULL;
  }
  return digest;
}

std::string recording_game_version() { return PAVOLTA_VERSION; }

// On a refusal the header may already be partly filled, so its fields count only when this returns
// true.
bool decode_header(const std::string& bytes, std::size_t& position, RecordingHeader& header, std::string& refusal) {
  position = 0;
  if (bytes.size() < sizeof RECORDING_MAGIC || std::memcmp(bytes.data(), RECORDING_MAGIC, sizeof RECORDING_MAGIC)) {
    refusal = NOT_A_RECORDING;
    return false;
  }
  position = sizeof RECORDING_MAGIC;
  Cursor in{bytes, position};
  header.format = int(in.le(2));
  if (in.cut) {
    refusal = RECORDING_DAMAGED;
    return false;
  }
  if (header.format != RECORDING_FORMAT && header.format != RECORDING_FORMAT_DIGESTS) {
    refusal = "Cette partie a ete enregistree dans un autre format\n format " + std::to_string(header.format) +
              ", ce jeu lit le format " + std::to_string(RECORDING_FORMAT);
    return false;
  }
  long long size = -1;
  bool read = in.name(header.game_version);
  header.seed = int32_t(in.le(4));
  // A format 2 header ends after the seed; the fields below are read for format 1 alone.
  if (header.format == RECORDING_FORMAT) {
    if (!read || in.cut) {
      refusal = RECORDING_DAMAGED;
      return false;
    }
    return true;
  }
  header.setting_state = in.u8();
  header.setting_empty = in.u8() == 0;
  header.setting_byte = in.u8();
  read = read && !in.cut && in.name(header.first_file) && in.signed_value(size, RECORDING_SIZE_LIMIT + 1);
  header.first_file_digest = in.le(8);
  if (!read || in.cut || header.setting_state > SETTING_UNOPENABLE) {
    refusal = RECORDING_DAMAGED;
    return false;
  }
  header.first_file_size = size;
  return true;
}

// Only the fields belonging to the tag are written. A Record used again keeps older values in the
// others, so look at the tag before reading a field.
DecodeResult decode_record(const std::string& bytes, std::size_t& position, Record& record) {
  if (position >= bytes.size()) return DECODE_END;
  const std::size_t start = position;
  Cursor in{bytes, position};
  const int tag = in.u8();
  record.tag = tag;
  bool good = true;
  if (tag == TAG_KEYS_SAME || tag == TAG_FRAME || tag == TAG_FOCUS_LOST) {
  } else if (tag == TAG_KEYS_CHANGED) {
    record.key_count = in.u8();
    // A count of zero is bad, as an unchanged snapshot has its own tag. All the scan codes must be
    // present before the first is taken.
    good = record.key_count > 0 && in.take(std::size_t(record.key_count));
    for (int i = 0; good && i < record.key_count; ++i) record.keys[i] = uint8_t(in.u8());
  } else if ((tag & ~7) == TAG_MOUSE) {
    record.tag = TAG_MOUSE;
    long long dx = 0, dy = 0;
    if (tag & MOUSE_X_MOVED) good = in.signed_value(dx, 1 << 20);
    if (good && (tag & MOUSE_Y_MOVED)) good = in.signed_value(dy, 1 << 20);
    record.mouse_dx = int(dx);
    record.mouse_dy = int(dy);
    record.mouse_button = (tag & MOUSE_BUTTON_DOWN) ? 1 : 0;
  } else if (tag == TAG_TICK) {
    long long change = 0;
    good = in.signed_value(change, 0x7fffffffLL);
    record.tick_change = int(uint32_t(change));
  } else if (tag == TAG_FILE) {
    long long size = -1;
    good = in.name(record.file_name) && in.signed_value(size, RECORDING_SIZE_LIMIT + 1);
    record.file_size = size;
    if (good) record.file_digest = in.le(8);
    good = good && !in.cut;
  } else if (tag == TAG_FILE_BYTES) {
    long long size = -1, stored = 0, packed = 0;
    good = in.name(record.file_name) && in.signed_value(size, FILE_READ_LIMIT * 2) && size >= -1;
    record.file_size = size;
    // A missing file (-1) ends here. Otherwise stored may be less than size but never more, and
    // the claim is weighed against the packed length: 4 packed bytes allow 4 * 1100 + 64 = 4464,
    // so a claim of 5000 is bad.
    if (good && size >= 0) {
      // No zlib stream grows its bytes more than about a thousand times: a claim of more is damage.
      good = in.signed_value(stored, FILE_READ_LIMIT) && stored >= 0 && stored <= size &&
             in.signed_value(packed, RECORDING_SIZE_LIMIT) && packed >= 0 && stored <= packed * 1100 + 64 &&
             in.take(std::size_t(packed));
      if (good) {
        record.stored_size = stored;
        record.compressed.assign(bytes, position, std::size_t(packed));
        position += std::size_t(packed);
      }
    }
    good = good && !in.cut;
  } else if (tag == TAG_SETTING || tag == TAG_SETTING_OPENED) {
    // TAG_SETTING carries no name, so file_name is left untouched for it.
    good = tag == TAG_SETTING || in.name(record.file_name);
    const int present = in.u8();
    good = good && (present == 0 || present == 1) && in.name(record.setting);
    record.setting_present = present == 1;
    good = good && !in.cut;
  } else if (tag == TAG_ANSWER) {
    long long length = 0;
    good = in.signed_value(length, ANSWER_LIMIT) && length >= 0 && in.take(std::size_t(length));
    if (good) {
      record.setting.assign(bytes, position, std::size_t(length));
      position += std::size_t(length);
    }
    good = good && !in.cut;
  } else if (tag == TAG_EXISTS || tag == TAG_FOLDER) {
    good = tag == TAG_FOLDER || in.name(record.file_name);
    const int answer = in.u8();
    // An existence answer can go up to FILE_NOT_REGULAR, while a folder answer is 0 or 1.
    // setting_present is true for 1 alone; answer keeps the exact value.
    const int highest = tag == TAG_EXISTS ? int(FILE_NOT_REGULAR) : 1;
    good = good && answer >= 0 && answer <= highest && !in.cut;
    record.setting_present = answer == 1;
    record.answer = answer;
  } else {
    return DECODE_BAD;
  }
  // Running out of bytes outranks a bad field, and position goes back to the record's start, so
  // everything before it is still whole. After DECODE_BAD position is not put back.
  if (in.cut) {
    position = start;
    return DECODE_CUT;
  }
  return good ? DECODE_OK : DECODE_BAD;
}

// Position is a copy, so the caller's place in the stream does not move. Each file adds its stored
// size, not the size the read reported.
long long carried_file_bytes(const std::string& bytes, std::size_t position) {
  long long carried = 0;
  Record record;
  // Past the first damage the replay never goes, so nothing there is ever unpacked.
  while (decode_record(bytes, position, record) == DECODE_OK)
    if (record.tag == TAG_FILE_BYTES && record.file_size >= 0) carried += record.stored_size;
  return carried;
}

// The format written is RECORDING_FORMAT whatever header.format says, and the format 1 fields are
// dropped.
std::string encode_header(const RecordingHeader& header) {
  std::string out(RECORDING_MAGIC, sizeof RECORDING_MAGIC);
  put_le(out, RECORDING_FORMAT, 2);
  put_name(out, header.game_version);
  put_le(out, uint32_t(header.seed), 4);
  return out;
}

// Limits are not checked here. The format 1 tags TAG_FILE and TAG_SETTING have no case and would
// come out as a bare tag without fields, so they must not be passed.
void encode_record(const Record& record, std::string& out) {
  switch (record.tag) {
    case TAG_KEYS_CHANGED:
      put_u8(out, TAG_KEYS_CHANGED);
      put_u8(out, record.key_count);
      out.append(reinterpret_cast<const char*>(record.keys), std::size_t(record.key_count));
      break;
    case TAG_MOUSE:
      // The flags must match the values that follow, x before y: dx 5, dy 0 with the button down
      // gives 0x15 then 0x0A.
      put_u8(out, TAG_MOUSE | (record.mouse_dx ? MOUSE_X_MOVED : 0) | (record.mouse_dy ? MOUSE_Y_MOVED : 0) |
                      (record.mouse_button ? MOUSE_BUTTON_DOWN : 0));
      if (record.mouse_dx) put_signed(out, record.mouse_dx);
      if (record.mouse_dy) put_signed(out, record.mouse_dy);
      break;
    case TAG_TICK:
      put_u8(out, TAG_TICK);
      put_signed(out, record.tick_change);
      break;
    case TAG_FILE_BYTES:
      put_u8(out, TAG_FILE_BYTES);
      put_name(out, record.file_name);
      put_signed(out, record.file_size);
      // A missing file stops after its size, just as decode_record expects.
      if (record.file_size >= 0) {
        put_signed(out, record.stored_size);
        put_signed(out, (long long)record.compressed.size());
        out += record.compressed;
      }
      break;
    case TAG_SETTING_OPENED:
      put_u8(out, TAG_SETTING_OPENED);
      put_name(out, record.file_name);
      put_u8(out, record.setting_present ? 1 : 0);
      put_name(out, record.setting);
      break;
    case TAG_ANSWER:
      put_u8(out, TAG_ANSWER);
      // Written as a signed varint, so a length of 10 is the byte 20; the text may pass the 255
      // bytes put_name can hold.
      put_signed(out, (long long)record.setting.size());
      out += record.setting;
      break;
    case TAG_EXISTS:
      put_u8(out, TAG_EXISTS);
      put_name(out, record.file_name);
      put_u8(out, record.answer);
      break;
    case TAG_FOLDER:
      put_u8(out, TAG_FOLDER);
      put_u8(out, record.answer ? 1 : 0);
      break;
    default:  // the records that are their tag alone: no key changed, a frame, the focus lost
      put_u8(out, record.tag);
      break;
  }
}

// The buffer starts at zlib's worst case and is trimmed to the length compress2 reports. Even
// empty input gives a non-empty stream, so "" means failure.
std::string compress_bytes(const std::string& bytes) {
  uLongf length = compressBound(uLong(bytes.size()));
  std::string out(length, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
                uLong(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
    return "";
  out.resize(length);
  return out;
}

// Allocates stored_size up front, so the record should come from decode_record, which bounds it. A
// stream that yields more fails in uncompress, one that yields less fails the length comparison.
bool inflate_record(const Record& record, std::string& bytes) {
  bytes.assign(std::size_t(record.stored_size), '\0');
  uLongf length = uLongf(bytes.size());
  const int result =
      uncompress(reinterpret_cast<Bytef*>(bytes.data()), &length,
                 reinterpret_cast<const Bytef*>(record.compressed.data()), uLong(record.compressed.size()));
  return result == Z_OK && length == bytes.size();
}

bool read_recording_file(const char* path, std::string& bytes, std::string& refusal) {
  // A file that says it is too big is not read at all.
  const long long length = regular_file_size(path) > RECORDING_SIZE_LIMIT
                               ? RECORDING_SIZE_LIMIT + 1
                               : read_regular_file(path, bytes, RECORDING_SIZE_LIMIT);
  // The length is tested again after reading, since the size asked for beforehand may not match
  // what was read. An empty file passes here and is refused by decode_header for lacking the
  // magic.
  if (length < 0 || length > RECORDING_SIZE_LIMIT) {
    refusal = length < 0 ? CANNOT_OPEN : RECORDING_TOO_BIG;
    bytes.clear();
    return false;
  }
  return true;
}
