// Data-table values as the game stores them: each byte of a value inverted and
// rotated left within the byte by (its index in the value mod 8). Texts are a
// 32-bit length (indexes 0-3) followed by the text bytes (indexes from 4).
#pragma once

#include <string_view>

#include "formats/byte_buffer.h"

namespace vorn_tools {

uint8_t ScrambleByte(uint8_t plain, unsigned index);
uint8_t UnscrambleByte(uint8_t stored, unsigned index);

// n bytes as one value: byte i scrambled with index firstIndex + i.
void PutScrambledBytes(Bytes& out, const void* bytes, size_t n, unsigned firstIndex);
void PutScrambledU8(Bytes& out, uint8_t v);
void PutScrambledU16(Bytes& out, uint16_t v);
void PutScrambledU32(Bytes& out, uint32_t v);
// Throws std::length_error for an empty stored text (which readers refuse).
void PutScrambledString(Bytes& out, std::string_view text, bool withNul = true);

// The same appends as a builder: ScrambledWriter w; w.U32(3).String("abc");
class ScrambledWriter {
 public:
  ScrambledWriter& U8(uint8_t v) { PutScrambledU8(bytes_, v); return *this; }
  ScrambledWriter& U16(uint16_t v) { PutScrambledU16(bytes_, v); return *this; }
  ScrambledWriter& U32(uint32_t v) { PutScrambledU32(bytes_, v); return *this; }
  ScrambledWriter& I8(int8_t v) { return U8(static_cast<uint8_t>(v)); }
  ScrambledWriter& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
  ScrambledWriter& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  ScrambledWriter& String(std::string_view text, bool withNul = true) {
    PutScrambledString(bytes_, text, withNul);
    return *this;
  }
  const Bytes& Data() const { return bytes_; }
  Bytes Take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

}  // namespace vorn_tools
