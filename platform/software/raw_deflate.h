// Raw deflate streams (no zlib header), as ZIP archives and level links carry them.
#pragma once

#include <cstddef>
#include <string>

// The bytes deflated at the best compression; empty when zlib fails.
std::string deflate_raw(const std::string& bytes);
// Inflates exactly `size` bytes into `out`; false for a stream that is damaged or does not hold that many.
bool inflate_raw(const std::string& packed, std::size_t size, std::string& out);
