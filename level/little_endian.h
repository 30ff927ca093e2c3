// Writing little-endian numbers: the level writer, the picture and sound writers of the tools and
// the byte-level fixtures of the tests all append their numbers through this one helper.
#pragma once

#include <cstdint>

// Appends the `count` lowest bytes of `value`, lowest first, to a string or byte vector.
template <typename Bytes>
void append_le(Bytes& out, int64_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(typename Bytes::value_type((uint64_t(value) >> (8 * i)) & 255));
}
