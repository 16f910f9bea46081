// Length-prefixed strings: a little-endian length of 1, 2 or 4 bytes, then the
// bytes. Texts carry and count their terminating NUL unless told otherwise.
#pragma once

#include <string_view>

#include "formats/byte_buffer.h"

namespace vorn_tools {

// Each throws std::length_error when the stored length does not fit its prefix.
void PutString8(Bytes& out, std::string_view text, bool withNul = true);
void PutString16(Bytes& out, std::string_view text, bool withNul = true);
void PutString32(Bytes& out, std::string_view text, bool withNul = true);

}  // namespace vorn_tools
