// The stream decoder of RIFF WAVE files: each part runs from its data offset
// for its data size.
#pragma once

#include "dx/dx8_sound/vornStreamDecoder8.h"

namespace vornSDK::Sound {

class CStreamWave8 : public CStreamDecoder8 {
 public:
  // Raises CException "File is Null" without a stream.
  explicit CStreamWave8(const CSoundDescriptor8& descriptor);

  long ReadIntro(void* destination, uint32_t bytes) override;
  long ReadMain(void* destination, uint32_t bytes) override;
  void SeekIntro(uint32_t position) override;
  void SeekMain(uint32_t position) override;

 private:
  static long ReadPart(CSoundDescriptor8& part, void* destination, uint32_t bytes);
  static void SeekPart(CSoundDescriptor8& part, uint32_t position);
};

}  // namespace vornSDK::Sound
