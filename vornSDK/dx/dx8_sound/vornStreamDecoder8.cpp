/*
 * Sizes and format are answered from the stored descriptor, while reading and seeking are left to
 * the derived decoders.
 */
#include "dx/dx8_sound/vornStreamDecoder8.h"

namespace vornSDK::Sound {

CStreamDecoder8::CStreamDecoder8(const CSoundDescriptor8& source) : descriptor(source) {}

uint32_t CStreamDecoder8::GetTotalSize() { return GetIntroSize() + GetMainSize(); }

uint32_t CStreamDecoder8::GetMainSize() { return descriptor.dataSize; }

uint32_t CStreamDecoder8::GetIntroSize() { return descriptor.intro ? descriptor.intro->dataSize : 0; }

const WAVEFORMATEX* CStreamDecoder8::GetFormat() { return &descriptor.format; }

bool CStreamDecoder8::HasIntro() { return static_cast<bool>(descriptor.intro); }

bool CStreamDecoder8::IsIntroDone() { return introDone; }

bool CStreamDecoder8::IsInIntro() { return HasIntro() && !IsIntroDone(); }

void CStreamDecoder8::SetIntroDone(bool done) { introDone = done; }

// Clearing the flag makes IsInIntro true again if there is an intro. SeekIntro is skipped without
// one, since there is no intro part to position.
void CStreamDecoder8::Rewind() {
  SetIntroDone(false);
  if (HasIntro()) SeekIntro(0);
  SeekMain(0);
}

}  // namespace vornSDK::Sound
