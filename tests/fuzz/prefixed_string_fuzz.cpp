// Length-prefixed strings of the three prefix widths, read until the stream
// gives out, with the longest limit the readers are called with and a short one.
#include <cstdint>
#include <string>

#include "Common/vornException.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vornSDK::Common::IByteStream;
  using Reader = bool (IByteStream::*)(std::string&, uint32_t);
  const Reader readers[] = {&IByteStream::ReadString8, &IByteStream::ReadString16, &IByteStream::ReadString32};
  for (const Reader read : readers) {
    for (const uint32_t limit : {255u, 16u}) {
      auto stream = vorn_fuzz::StreamOver(data, size);
      std::string text;
      try {
        while ((stream.*read)(text, limit)) {
          if (text.size() > limit) __builtin_trap();
        }
      } catch (const vornSDK::Common::CNullPointerException&) {
      }
    }
  }
  return 0;
}
