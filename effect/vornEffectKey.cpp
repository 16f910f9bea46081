/*
 * Reads the values of a key row from a byte stream, low byte first, and turns every failed read
 * into an exception. The larger readers are built on the smaller ones, so numbers all pass through
 * ReadExact. Two small vector length helpers follow.
 */
#include "effect/vornEffectKey.h"

#include <windows.h>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace vornEffect {

using vornSDK::Common::CRuntimeException;

void CKeyRowReader::ReadExact(void* buffer, uint32_t n, const char* what) {
  if (!m_stream.Read(buffer, n)) {
    throw CRuntimeException(std::string("effect key row ends early (") + what + ")", __FILE__, __LINE__);
  }
}

// The remaining size is checked before seeking, so skipping too far throws with the position
// unmoved.
void CKeyRowReader::Skip(uint32_t n) {
  if (m_stream.GetRemaining() < n || !m_stream.Seek(static_cast<int32_t>(n), FILE_CURRENT)) {
    throw CRuntimeException("effect key row ends early (type block)", __FILE__, __LINE__);
  }
}

uint8_t CKeyRowReader::ReadU8() {
  uint8_t b[1];
  ReadExact(b, 1, "byte");
  return b[0];
}

uint16_t CKeyRowReader::ReadU16() {
  uint8_t b[2];
  ReadExact(b, 2, "u16");
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t CKeyRowReader::ReadU32() {
  uint8_t b[4];
  ReadExact(b, 4, "u32");
  // Each byte is widened first, since shifting a byte of 0x80 or more by 24 would overflow int.
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}

float CKeyRowReader::ReadFloat() {
  const uint32_t bits = ReadU32();
  float value;
  // Copies the bit pattern; a cast would convert the number instead.
  std::memcpy(&value, &bits, 4);
  return value;
}

D3DXVECTOR3 CKeyRowReader::ReadVector3() {
  D3DXVECTOR3 v;
  // Separate statements fix the read order, which constructor arguments would not.
  v.x = ReadFloat();
  v.y = ReadFloat();
  v.z = ReadFloat();
  return v;
}

D3DXVECTOR4 CKeyRowReader::ReadVector4() {
  D3DXVECTOR4 v;
  v.x = ReadFloat();
  v.y = ReadFloat();
  v.z = ReadFloat();
  v.w = ReadFloat();
  return v;
}

std::string CKeyRowReader::ReadString() {
  std::string text;
  if (!m_stream.ReadString16(text, 255)) {
    throw CRuntimeException("effect key row ends early (string)", __FILE__, __LINE__);
  }
  return text;
}

uint16_t CKeyRowReader::ReadKeyCount(uint32_t recordBytes) {
  const uint16_t count = ReadU16();
  // In 64 bits the product cannot wrap. Ten records of 12 bytes need 10 * (2 + 12) = 140.
  const uint64_t need = static_cast<uint64_t>(count) * (2u + recordBytes);
  if (need > m_stream.GetRemaining()) {
    throw CRuntimeException("effect key row ends early (" + std::to_string(count) + " keys do not fit)", __FILE__,
                            __LINE__);
  }
  return count;
}

float VectorLength(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

bool IsNearZeroLength(float length) { return length >= -FLT_EPSILON && length <= FLT_EPSILON; }

}  // namespace vornEffect
