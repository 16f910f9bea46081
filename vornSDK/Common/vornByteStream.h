// The byte stream every loader and saver reads and writes through: files,
// memory buffers and ranges of other streams.
#pragma once

#include <cstdint>
#include <string>

namespace vornSDK::Common {

class IByteStream {
 public:
  enum : uint32_t { StreamFile = 1, StreamMemory = 2, StreamRange = 3 };

  virtual ~IByteStream() = default;
  // True when nothing stands behind the stream.
  virtual bool IsInvalid() = 0;
  // Up to n bytes; the answer is the count moved.
  virtual uint32_t ReadSome(void* buffer, uint32_t n) = 0;
  virtual uint32_t WriteSome(const void* buffer, uint32_t n) = 0;
  // True only when exactly n bytes were moved.
  virtual bool Read(void* buffer, uint32_t n) = 0;
  virtual bool Write(const void* buffer, uint32_t n) = 0;
  virtual uint32_t GetStreamType() = 0;
  virtual uint32_t GetSize() = 0;
  // origin: FILE_BEGIN, FILE_CURRENT, FILE_END.
  virtual bool Seek(int32_t offset, uint32_t origin) = 0;
  virtual uint32_t Tell() = 0;
  // GetSize() - Tell() in unsigned 32-bit arithmetic.
  virtual uint32_t GetRemaining();

  // Length-prefixed strings (a 1, 2 or 4 byte little-endian length, then the
  // bytes, usually with their NUL). The text is the bytes up to the first NUL.
  // False with `text` emptied for a failed read, a length over `maximum`, or a
  // length beyond what the stream still holds; a length of 0 raises
  // CNullPointerException.
  bool ReadString8(std::string& text, uint32_t maximum);
  bool ReadString16(std::string& text, uint32_t maximum);
  bool ReadString32(std::string& text, uint32_t maximum);
  // Writes the 8-bit form with the NUL counted; false (nothing written) when
  // that length exceeds `maximum`.
  bool WriteString8(const char* text, uint32_t maximum);
};

}  // namespace vornSDK::Common
