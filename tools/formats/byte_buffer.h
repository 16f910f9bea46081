// A growable byte image and the little-endian appends every writer uses.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace vorn_tools {

using Bytes = std::vector<uint8_t>;

inline void PutU8(Bytes& out, uint8_t v) { out.push_back(v); }
// Low byte first: 0x1234 is stored as 34 12.
inline void PutU16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// A float as its IEEE single-precision bits.
inline void PutF32(Bytes& out, float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  PutU32(out, bits);
}
// Appends n raw bytes with no length before them. The source must not lie inside out, since
// growing the vector can move its storage.
inline void PutBytes(Bytes& out, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + n);
}
inline void PutBytes(Bytes& out, const Bytes& data) { out.insert(out.end(), data.begin(), data.end()); }
// Puts the characters alone, with neither a length nor a closing NUL; a format that needs one has
// to add it itself.
inline void PutText(Bytes& out, std::string_view text) { PutBytes(out, text.data(), text.size()); }

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

}  // namespace vorn_tools
