// Reads the values of one data-table row in field order through the scrambled
// readers; the first value that cannot be read makes `ok` false and the rest
// read nothing. Floats are stored as their 32-bit patterns.
//
//   TScrambledRow in(stream);
//   in.U32(key).F32(radius).Text(name);
//   if (!in.ok) return false;
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Common/vornByteStream.h"
#include "Common/vornTableReader.h"

class TScrambledRow {
 public:
  explicit TScrambledRow(vornSDK::Common::IByteStream& stream) : stream(stream) {}
  TScrambledRow& U8(uint8_t& v) {
    ok = ok && vornSDK::Common::ReadScrambledU8(stream, v);
    return *this;
  }
  TScrambledRow& U16(uint16_t& v) {
    ok = ok && vornSDK::Common::ReadScrambledU16(stream, v);
    return *this;
  }
  TScrambledRow& U32(uint32_t& v) {
    ok = ok && vornSDK::Common::ReadScrambledU32(stream, v);
    return *this;
  }
  TScrambledRow& F32(float& v) {
    uint32_t bits = 0;
    ok = ok && vornSDK::Common::ReadScrambledU32(stream, bits);
    if (ok) std::memcpy(&v, &bits, sizeof v);
    return *this;
  }
  TScrambledRow& Vector(D3DXVECTOR3& v) { return F32(v.x).F32(v.y).F32(v.z); }
  TScrambledRow& Text(std::string& v) {
    ok = ok && vornSDK::Common::ReadScrambledString(stream, v);
    return *this;
  }

  bool ok = true;

 private:
  vornSDK::Common::IByteStream& stream;
};
