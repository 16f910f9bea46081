/*
 * Decodes little-endian fields from a byte stream on top of one checked primitive, Bytes, which
 * the numeric and text readers go through. Anything refused ends in Fail, which throws, so a
 * caller never gets a partial value. Fields must be requested in file order, since each read moves
 * the shared stream on.
 */
#include "Common/TCheckedReader.h"

#include <cstring>
#include <vector>

#include "Common/vornException.h"

using namespace vornSDK::Common;

// The stream is held by reference and must outlive the reader.
TCheckedReader::TCheckedReader(IByteStream& stream, std::string fileName)
    : stream(stream), fileName(std::move(fileName)) {}

void TCheckedReader::Fail(const char* field, const std::string& what) const {
  throw CException(fileName + ": " + field + ": " + what, __FILE__, __LINE__);
}

void TCheckedReader::Bytes(void* out, std::uint32_t n, const char* field) {
  const std::uint32_t left = stream.GetRemaining();
  if (n > left || !stream.Read(out, n)) {
    Fail(field, MakeString("cut short (%lu bytes wanted, %lu left)", static_cast<unsigned long>(n),
                           static_cast<unsigned long>(left)));
  }
}

std::uint8_t TCheckedReader::U8(const char* field) {
  std::uint8_t v = 0;
  Bytes(&v, 1, field);
  return v;
}

std::uint16_t TCheckedReader::U16(const char* field) {
  std::uint8_t b[2];
  Bytes(b, 2, field);
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t TCheckedReader::U32(const char* field) {
  std::uint8_t b[4];
  Bytes(b, 4, field);
  // Each byte is widened to unsigned before shifting, so a high top byte does not land in the sign
  // bit of an int.
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

float TCheckedReader::F32(const char* field) {
  const std::uint32_t bits = U32(field);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::string TCheckedReader::String32(const char* field, std::uint32_t maximum) {
  const std::uint32_t length = U32(field);
  if (length == 0) Fail(field, "text of length 0");
  if (length > maximum) {
    Fail(field, MakeString("text of %lu bytes, at most %lu", static_cast<unsigned long>(length),
                           static_cast<unsigned long>(maximum)));
  }
  // The null destination is never written to: the length exceeds what is left, so Bytes fails
  // before calling Read.
  if (length > stream.GetRemaining()) Bytes(nullptr, length, field);  // fails before any buffer is sized
  std::vector<char> bytes(length);
  Bytes(bytes.data(), length, field);
  const void* nul = std::memchr(bytes.data(), 0, length);
  // The stream has moved past all the length bytes even when the text ends sooner.
  const std::size_t n = nul ? static_cast<const char*>(nul) - bytes.data() : length;
  return std::string(bytes.data(), n);
}

std::uint32_t TCheckedReader::Count(const char* field, std::uint32_t recordSize) {
  const std::uint32_t count = U32(field);
  const std::uint32_t left = stream.GetRemaining();
  // Dividing avoids the overflow that count x recordSize could have. With 100 bytes left and
  // records of 8, 12 passes and 13 is refused; a recordSize of 0 skips the check.
  if (recordSize != 0 && count > left / recordSize) {
    Fail(field, MakeString("%lu records cannot fit in the %lu bytes left", static_cast<unsigned long>(count),
                           static_cast<unsigned long>(left)));
  }
  return count;
}
