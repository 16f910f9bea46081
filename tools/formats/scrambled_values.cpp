/*
 * Turns integers, raw bytes and texts into stored table bytes, appending to a caller's buffer.
 * Every Put function ends in PutScrambled, which numbers bytes from a given first index and sends
 * each through ScrambleByte.
 */
#include "formats/scrambled_values.h"

#include <stdexcept>

namespace vorn_tools {
namespace {

uint8_t RotateLeft(uint8_t v, unsigned n) {
  // Reducing n first makes a rotation by 8 the same as none.
  n &= 7;
  return n == 0 ? v : static_cast<uint8_t>((v << n) | (v >> (8 - n)));
}

void PutScrambled(Bytes& out, const uint8_t* bytes, size_t n, unsigned firstIndex) {
  for (size_t i = 0; i < n; ++i) out.push_back(ScrambleByte(bytes[i], static_cast<unsigned>(firstIndex + i)));
}

}  // namespace

uint8_t ScrambleByte(uint8_t plain, unsigned index) {
  // Inverting comes first: 0x01 at index 1 becomes 0xFE, then 0xFD.
  return RotateLeft(static_cast<uint8_t>(~plain), index);
}

uint8_t UnscrambleByte(uint8_t stored, unsigned index) {
  // Rotating by the remaining bits completes a full turn, and the inversion then restores the
  // byte.
  return static_cast<uint8_t>(~RotateLeft(stored, 8 - (index & 7)));
}

void PutScrambledBytes(Bytes& out, const void* bytes, size_t n, unsigned firstIndex) {
  PutScrambled(out, static_cast<const uint8_t*>(bytes), n, firstIndex);
}

void PutScrambledU8(Bytes& out, uint8_t v) { PutScrambled(out, &v, 1, 0); }

void PutScrambledU16(Bytes& out, uint16_t v) {
  const uint8_t le[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  PutScrambled(out, le, 2, 0);
}

void PutScrambledU32(Bytes& out, uint32_t v) {
  uint8_t le[4];
  for (int i = 0; i < 4; ++i) le[i] = static_cast<uint8_t>(v >> (8 * i));
  PutScrambled(out, le, 4, 0);
}

void PutScrambledString(Bytes& out, std::string_view text, bool withNul) {
  Bytes plain(text.begin(), text.end());
  if (withNul) plain.push_back(0);
  // Both size checks precede the first append, so a throw leaves out unchanged.
  if (plain.empty()) throw std::length_error("PutScrambledString: a stored text needs at least one byte");
  if (plain.size() > 0x7FFFFFFFu) throw std::length_error("PutScrambledString: text too long");
  PutScrambledU32(out, static_cast<uint32_t>(plain.size()));
  // Indexes continue after the four length bytes, so a leading 'a' (0x61) is stored as 0xE9.
  PutScrambled(out, plain.data(), plain.size(), 4);
}

}  // namespace vorn_tools
