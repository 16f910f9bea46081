// Reads a file's fields one by one and refuses what does not fit: a field cut
// short, a text longer than its maximum or of length 0, a count larger than
// the bytes left. Every refusal is a CException naming the file and the field,
// so a damaged data file stops where it is damaged and says so.
//
//   TCheckedReader in(stream, "dun01_01_00.bmap");
//   uint32_t kind = in.U32("kind");
//   std::string name = in.String32("mesh name", 255);
#pragma once

#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"

class TCheckedReader {
 public:
  TCheckedReader(vornSDK::Common::IByteStream& stream, std::string fileName);

  std::uint8_t U8(const char* field);
  std::uint16_t U16(const char* field);
  std::uint32_t U32(const char* field);
  std::int32_t I32(const char* field) { return static_cast<std::int32_t>(U32(field)); }
  float F32(const char* field);
  // Exactly n bytes.
  void Bytes(void* out, std::uint32_t n, const char* field);
  // A u32 length that counts the terminating NUL, then that many bytes; the
  // text is the bytes before the first NUL.
  std::string String32(const char* field, std::uint32_t maximum);
  // A count of records of at least `recordSize` bytes each, refused when the
  // bytes left cannot hold them.
  std::uint32_t Count(const char* field, std::uint32_t recordSize);

  std::uint32_t Remaining() { return stream.GetRemaining(); }
  vornSDK::Common::IByteStream& GetStream() { return stream; }
  const std::string& GetFileName() const { return fileName; }

  // Raises the CException "<file>: <field>: <what>" of this reader.
  [[noreturn]] void Fail(const char* field, const std::string& what) const;

 private:
  vornSDK::Common::IByteStream& stream;
  std::string fileName;
};
