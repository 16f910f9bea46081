// A read-only window onto bytes start .. start + length of another stream.
#pragma once

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Utility {

class CRangeStream : public Common::IByteStream {
 public:
  static constexpr uint32_t Invalid = 0xFFFFFFFFu;

  // length Invalid (0xFFFFFFFF) means up to the end of `inner`.
  CRangeStream(const VTL::smart_ptr<Common::IByteStream>& inner, uint32_t start, uint32_t length);

  // Fails (leaving the range invalid) when the range does not lie inside the
  // inner stream or the inner stream cannot seek to its start.
  bool Attach(uint32_t start, uint32_t length);

  bool IsInvalid() override;
  uint32_t ReadSome(void* buffer, uint32_t n) override;
  uint32_t WriteSome(const void*, uint32_t) override { return 0; }
  bool Read(void* buffer, uint32_t n) override;
  bool Write(const void*, uint32_t) override { return false; }
  uint32_t GetStreamType() override { return StreamRange; }
  uint32_t GetSize() override { return IsInvalid() ? Invalid : length; }
  bool Seek(int32_t offset, uint32_t origin) override;
  uint32_t Tell() override;

 private:
  // Bytes from the inner position to the end of the range.
  uint32_t Left();

  VTL::smart_ptr<Common::IByteStream> inner;
  uint32_t start = Invalid;
  uint32_t length = Invalid;
};

}  // namespace vornSDK::Utility
