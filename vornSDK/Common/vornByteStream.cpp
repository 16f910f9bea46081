/*
 * Reads and writes length-prefixed strings on top of the stream's virtual Read and Write, so the
 * format is the same for whatever stands behind the stream. The three readers differ only in the
 * prefix width they hand to one template, which checks the length before it allocates anything. A
 * successful read leaves the stream just past the counted bytes.
 */
#include "Common/vornByteStream.h"

#include <cstring>
#include <vector>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"

namespace vornSDK::Common {
namespace {

template <class Length>
bool ReadPrefixed(IByteStream& stream, std::string& text, uint32_t maximum, const char* what) {
  uint8_t raw[sizeof(Length)];
  if (!stream.Read(raw, sizeof raw)) {
    text.clear();
    return false;
  }
  uint32_t length = 0;
  // Puts the prefix together low byte first, whatever the host's byte order: the bytes 34 12 give
  // 0x34 | 0x12 << 8 = 0x1234.
  for (size_t i = 0; i < sizeof raw; ++i) length |= static_cast<uint32_t>(raw[i]) << (8 * i);
  if (length > maximum) {
    text.clear();
    return false;
  }
  // This path raises and leaves the text as it was, unlike the false returns around it.
  if (length == 0 || length >= 0x80000000u) VORN_THROW(CNullPointerException, "null");
  const uint32_t remaining = stream.GetRemaining();
  if (length > remaining) {
    // A damaged file: never size a buffer by a length the stream cannot hold.
    WriteLogLine(MakeString("%s: string length %lu exceeds the %lu bytes left in the stream", what,
                            static_cast<unsigned long>(length), static_cast<unsigned long>(remaining)),
                 "damaged file");
    text.clear();
    return false;
  }
  std::vector<char> bytes(length);
  if (!stream.Read(bytes.data(), length)) {
    text.clear();
    return false;
  }
  // The length, not the NUL, decides how far the stream moves: 6 bytes "ab\0cde" give the text
  // "ab" and are all consumed.
  const void* nul = std::memchr(bytes.data(), 0, length);
  text.assign(bytes.data(), nul ? static_cast<const char*>(nul) - bytes.data() : length);
  return true;
}

}  // namespace

uint32_t IByteStream::GetRemaining() { return GetSize() - Tell(); }

bool IByteStream::ReadString8(std::string& text, uint32_t maximum) {
  return ReadPrefixed<uint8_t>(*this, text, maximum, "ReadString8");
}

bool IByteStream::ReadString16(std::string& text, uint32_t maximum) {
  return ReadPrefixed<uint16_t>(*this, text, maximum, "ReadString16");
}

bool IByteStream::ReadString32(std::string& text, uint32_t maximum) {
  return ReadPrefixed<uint32_t>(*this, text, maximum, "ReadString32");
}

bool IByteStream::WriteString8(const char* text, uint32_t maximum) {
  const size_t length = std::strlen(text) + 1;
  // The NUL is counted, so the longest text is 254 characters: 254 + 1 = 0xFF.
  if (length > maximum || length > 0xFF) return false;
  const uint8_t prefix = static_cast<uint8_t>(length);
  if (!Write(&prefix, 1)) return false;
  return Write(text, static_cast<uint32_t>(length));
}

}  // namespace vornSDK::Common
