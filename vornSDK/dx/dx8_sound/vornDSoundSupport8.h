// What the loader learns of a sound file before a sound is made of it, and the
// wave-format helpers the device and the sound classes share.
#pragma once

#include <mmreg.h>

#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Sound {

// Kinds of sound file.
enum : uint32_t {
  DSFMT_UNKNOWN = 0,      // neither a usable RIFF WAVE nor a usable Ogg Vorbis file
  DSFMT_INVALIDFILE = 1,  // no file, a RIFF WAVE without fmt or data, a failed probe
  DSFMT_WAVE = 2,
  DSFMT_OGG = 3,
};

// PCM with block align (bits / 8) * channels and the matching byte rate.
WAVEFORMATEX MakeWaveFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample);
// PCM, 1 or 2 channels, 11025, 22050 or 44100 Hz, 8 or 16 bits.
bool IsSupportedWaveFormat(const WAVEFORMATEX& format);
// The play time of `bytes` bytes; 0.0 when the format has no byte rate.
double BytesToMilliseconds(const WAVEFORMATEX& format, uint32_t bytes);

class CSoundDescriptor8 {
 public:
  // The reset state.
  CSoundDescriptor8();
  // Opens and probes the file (through the device); with `intro` also the file
  // "_" + name as the intro part. Never raises: a failure leaves the kind
  // DSFMT_INVALIDFILE (and a line in the log).
  CSoundDescriptor8(const std::string& name, bool intro);

  void Reset();
  // True when the stream is of that container; the kind tells the rest.
  bool ReadWaveHeader(const VTL::smart_ptr<Common::IByteStream>& source);
  bool ReadOggHeader(const VTL::smart_ptr<Common::IByteStream>& source);

  uint32_t kind;
  uint32_t dataSize;    // PCM bytes when decoded
  uint32_t dataOffset;  // where the samples begin in the stream (Ogg: 0)
  WAVEFORMATEX format;
  VTL::smart_ptr<Common::IByteStream> stream;  // at its beginning; WAV and Ogg only
  VTL::smart_ptr<CSoundDescriptor8> intro;     // played once before this part
};

}  // namespace vornSDK::Sound
