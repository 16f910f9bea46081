/*
 * Decodes scrambled table values from a byte stream. The readers fetch raw bytes through
 * ReadScrambled, which restores them in place, and the integer readers then join the bytes with
 * the lowest first. The string reader takes a 32-bit length, checks it against the stream and only
 * then allocates and reads the text.
 */
#include "Common/vornTableReader.h"

#include <cstring>
#include <vector>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"

namespace vornSDK::Common {
namespace {

// Undoes the rotation first and the inversion second, the reverse of storing. At index 1 the
// stored 0x7D turns right by one to 0xBE and inverts to 0x41.
inline uint8_t Restore(uint8_t stored, unsigned index) {
  const unsigned n = index & 7;
  const uint8_t rotated = n == 0 ? stored : static_cast<uint8_t>((stored >> n) | (stored << (8 - n)));
  return static_cast<uint8_t>(~rotated);
}

}  // namespace

bool ReadScrambled(IByteStream& stream, void* buffer, uint32_t n, uint8_t firstIndex) {
  if (!stream.Read(buffer, n)) return false;
  auto* bytes = static_cast<uint8_t*>(buffer);
  for (uint32_t i = 0; i < n; ++i) bytes[i] = Restore(bytes[i], firstIndex + i);
  return true;
}

bool ReadScrambledU8(IByteStream& stream, uint8_t& value) { return ReadScrambled(stream, &value, 1, 0); }

bool ReadScrambledU16(IByteStream& stream, uint16_t& value) {
  uint8_t b[2];
  const bool ok = ReadScrambled(stream, b, 2, 0);
  value = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return ok;
}

bool ReadScrambledU32(IByteStream& stream, uint32_t& value) {
  uint8_t b[4];
  const bool ok = ReadScrambled(stream, b, 4, 0);
  // The casts come before the shifts so that a top byte of 0x80 or more is not shifted into the
  // sign bit of an int.
  value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
          (static_cast<uint32_t>(b[3]) << 24);
  return ok;
}

bool ReadScrambledString(IByteStream& stream, std::string& text) {
  uint32_t length = 0;
  if (!ReadScrambledU32(stream, length)) return false;
  if (length == 0 || length >= 0x80000000u) VORN_THROW(CNullPointerException, "null");
  const uint32_t remaining = stream.GetRemaining();
  if (length > remaining) {
    // A damaged table: never size a buffer by a length the stream cannot hold.
    WriteLogLine(MakeString("ReadScrambledString: text length %lu exceeds the %lu bytes left in the stream",
                            static_cast<unsigned long>(length), static_cast<unsigned long>(remaining)),
                 "damaged table");
    return false;
  }
  std::vector<uint8_t> bytes(length);
  if (!ReadScrambled(stream, bytes.data(), length, 4)) return false;
  const void* nul = std::memchr(bytes.data(), 0, length);
  // Without a NUL the whole length is text; bytes after the first NUL have been read and are
  // dropped.
  const size_t n = nul ? static_cast<const uint8_t*>(nul) - bytes.data() : length;
  text.assign(reinterpret_cast<const char*>(bytes.data()), n);
  return true;
}

}  // namespace vornSDK::Common
