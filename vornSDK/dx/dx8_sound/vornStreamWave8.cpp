/*
 * Reads and seeks a main part and an optional intro through shared helpers that keep no position
 * of their own: each read continues where the part's stream stands.
 */
#include "dx/dx8_sound/vornStreamWave8.h"

#include <windows.h>

#include "Common/vornException.h"

namespace vornSDK::Sound {

using Common::CException;

CStreamWave8::CStreamWave8(const CSoundDescriptor8& source) : CStreamDecoder8(source) {
  if (!descriptor.stream) throw CException("File is Null", __FILE__, __LINE__);
  // Without this seek the first read would start wherever the caller left the stream.
  SeekPart(descriptor, 0);
  if (descriptor.intro) SeekPart(*descriptor.intro, 0);
}

long CStreamWave8::ReadPart(CSoundDescriptor8& part, void* destination, uint32_t bytes) {
  // Never past the part's data: a chunk behind the data chunk is not sound.
  const uint32_t position = part.stream->Tell();
  const uint32_t consumed = position - part.dataOffset;
  // With dataOffset 44, dataSize 100 and the stream at 140, consumed is 96, so a 16-byte request
  // reads 4. At the end, left is 0.
  const uint32_t left = consumed < part.dataSize ? part.dataSize - consumed : 0;
  const uint32_t n = bytes < left ? bytes : left;
  if (n == 0) return 0;
  return static_cast<long>(part.stream->ReadSome(destination, n));
}

void CStreamWave8::SeekPart(CSoundDescriptor8& part, uint32_t position) {
  part.stream->Seek(static_cast<int32_t>(part.dataOffset + position), FILE_BEGIN);
}

long CStreamWave8::ReadIntro(void* destination, uint32_t bytes) {
  // Needs a descriptor with an intro; the pointer is dereferenced unchecked.
  return ReadPart(*descriptor.intro, destination, bytes);
}

long CStreamWave8::ReadMain(void* destination, uint32_t bytes) {
  return ReadPart(descriptor, destination, bytes);
}

void CStreamWave8::SeekIntro(uint32_t position) { SeekPart(*descriptor.intro, position); }

void CStreamWave8::SeekMain(uint32_t position) { SeekPart(descriptor, position); }

}  // namespace vornSDK::Sound
