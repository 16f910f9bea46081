// The decoder a streamed sound reads its PCM through: an optional intro part
// played once and a main part that repeats while the sound loops.
#pragma once

#include <mmreg.h>

#include <cstdint>

#include "dx/dx8_sound/vornDSoundSupport8.h"

namespace vornSDK::Sound {

class CStreamDecoder8 {
 public:
  explicit CStreamDecoder8(const CSoundDescriptor8& descriptor);
  virtual ~CStreamDecoder8() = default;

  virtual uint32_t GetTotalSize();
  virtual uint32_t GetMainSize();
  // 0 without an intro.
  virtual uint32_t GetIntroSize();
  virtual const WAVEFORMATEX* GetFormat();
  virtual bool HasIntro();
  virtual bool IsIntroDone();
  virtual bool IsInIntro();
  virtual void SetIntroDone(bool done);
  // Intro not done; both parts back at their start.
  virtual void Rewind();
  // Bytes delivered: fewer than asked only at the end of the part, 0 once it is
  // exhausted; a negative count is a decoding error.
  virtual long ReadIntro(void* destination, uint32_t bytes) = 0;
  virtual long ReadMain(void* destination, uint32_t bytes) = 0;
  // Positions within the part (0 is its start).
  virtual void SeekIntro(uint32_t position) = 0;
  virtual void SeekMain(uint32_t position) = 0;

 protected:
  CSoundDescriptor8 descriptor;
  bool introDone = false;
};

}  // namespace vornSDK::Sound
