/*
 * Probes a sound file and gathers what a loader needs: kind, PCM size, sample offset, format and
 * the open stream. The descriptor's constructor opens the name through CDSound8, which has to be
 * initialized by then, tries RIFF WAVE first and Ogg Vorbis second, and keeps the stream only for
 * a usable file. Each reader resets the descriptor before it starts, so a failed attempt leaves
 * nothing behind for the next.
 */
#include "dx/dx8_sound/vornDSoundSupport8.h"

#include <windows.h>

#include <cstring>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "dx/dx8_sound/vornDSound8.h"
#include "dx/dx8_sound/vornStreamOgg8.h"

namespace vornSDK::Sound {

using Common::IByteStream;
using VTL::smart_ptr;

namespace {

constexpr uint32_t kLargestFile = 0x3FFFFFFF;

// Puts the first character in the lowest byte, the order ReadU32 uses, so "RIFF" becomes
// 0x46464952 and compares directly with a value read from the file.
uint32_t Tag(const char (&text)[5]) {
  return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
         uint32_t(uint8_t(text[3])) << 24;
}

bool ReadU32(IByteStream& stream, uint32_t& value) {
  uint8_t b[4];
  if (!stream.Read(b, 4)) return false;
  value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return true;
}

// Moves past the rest of a chunk body and its pad byte.
bool SkipChunk(IByteStream& stream, uint32_t bytes, uint32_t chunkSize) {
  // Chunks are padded to an even length: skipping all of a 5-byte body moves 6 bytes. The 64-bit
  // sum cannot wrap, and the limit below keeps it within the signed offset that Seek takes.
  const uint64_t skip = uint64_t{bytes} + (chunkSize & 1);
  if (skip == 0) return true;
  if (skip > 0x7FFFFFFF) return false;
  return stream.Seek(static_cast<int32_t>(skip), FILE_CURRENT);
}

}  // namespace

WAVEFORMATEX MakeWaveFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = samplesPerSec;
  // Stereo 16-bit at 44100 Hz gives an align of 4 and a rate of 176400 bytes a second.
  f.nBlockAlign = static_cast<WORD>((bitsPerSample / 8) * channels);
  f.nAvgBytesPerSec = f.nBlockAlign * samplesPerSec;
  f.wBitsPerSample = bitsPerSample;
  f.cbSize = 0;
  return f;
}

bool IsSupportedWaveFormat(const WAVEFORMATEX& f) {
  if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (f.nChannels != 1 && f.nChannels != 2) return false;
  if (f.nSamplesPerSec != 11025 && f.nSamplesPerSec != 22050 && f.nSamplesPerSec != 44100) return false;
  return f.wBitsPerSample == 8 || f.wBitsPerSample == 16;
}

double BytesToMilliseconds(const WAVEFORMATEX& f, uint32_t bytes) {
  uint32_t rate = f.nAvgBytesPerSec;
  // A record without a byte rate gets it from align and sample rate. At 44100 bytes a second,
  // 22050 bytes last 500 ms.
  if (rate == 0) rate = uint32_t{f.nBlockAlign} * f.nSamplesPerSec;
  if (rate == 0) return 0.0;
  return static_cast<double>(uint64_t{bytes}) / rate * 1000.0;
}

CSoundDescriptor8::CSoundDescriptor8() { Reset(); }

CSoundDescriptor8::CSoundDescriptor8(const std::string& name, bool wantIntro) {
  Reset();
  try {
    CDSound8& device = CDSound8::GetInstance();
    if (!device.IsInitialized()) return;
    smart_ptr<IByteStream> opened = device.OpenByName(name);
    if (!opened) return;
    // A WAVE that ends without both chunks also answers true, so Ogg is not tried and the kind
    // stays DSFMT_INVALIDFILE with no stream kept.
    if (ReadWaveHeader(opened) || ReadOggHeader(opened)) {
      if (kind == DSFMT_WAVE || kind == DSFMT_OGG) {
        stream = opened;
        stream->Seek(0, FILE_BEGIN);
      }
    } else {
      Reset();
      kind = DSFMT_UNKNOWN;
    }
    if (wantIntro) {
      // Passing false keeps the intro from looking for an intro of its own. A part whose file is
      // absent has a size of 0 and is dropped.
      smart_ptr<CSoundDescriptor8> part(new CSoundDescriptor8("_" + name, false));
      if (part->dataSize != 0) intro = part;
    }
  } catch (...) {
    Common::ReportCurrentException(Common::WriteLogLine, __FILE__, 160);
    try {
      Common::CLogStreamLock hold;
      Common::GetLogStream() << "FatalError " << name << "\r\n" << std::flush;
    } catch (...) {
      Common::ReportCurrentException(Common::WriteLogLine, __FILE__, 164);
    }
    Reset();
  }
}

void CSoundDescriptor8::Reset() {
  kind = DSFMT_INVALIDFILE;
  dataSize = 0;
  dataOffset = 0;
  std::memset(&format, 0, sizeof(format));
  stream.reset();
  intro.reset();
}

bool CSoundDescriptor8::ReadWaveHeader(const smart_ptr<IByteStream>& source) {
  Reset();
  IByteStream& s = *source;
  auto refuse = [&] {
    kind = DSFMT_UNKNOWN;
    dataSize = 0;
    dataOffset = 0;
    return false;
  };
  if (!s.Seek(0, FILE_BEGIN)) return refuse();
  const uint32_t size = s.GetSize();
  uint32_t riff, riffSize, wave;
  if (size <= 34 || size >= kLargestFile || !ReadU32(s, riff) || riff != Tag("RIFF") ||
      !ReadU32(s, riffSize) || !ReadU32(s, wave) || wave != Tag("WAVE")) {
    return refuse();
  }
  bool haveFormat = false, haveData = false;
  while (!haveFormat || !haveData) {
    uint32_t id, chunkSize;
    if (!ReadU32(s, id)) return true;  // the file ends without both chunks
    if (!ReadU32(s, chunkSize)) return false;
    if (id == Tag("fmt ")) {
      // Only the record's 18 bytes are read; the rest of a longer chunk is skipped.
      WAVEFORMATEX record{};
      // A 16-byte chunk leaves cbSize at zero; a 40-byte one is read for 18 bytes and skipped for
      // 22.
      const uint32_t take = chunkSize < sizeof(record) ? chunkSize : uint32_t{sizeof(record)};
      if (!s.Read(&record, take)) return false;
      if (!SkipChunk(s, chunkSize - take, chunkSize)) return false;
      // Align and byte rate are recomputed from channels, rate and bits, so wrong values in the
      // file have no effect.
      format = MakeWaveFormat(record.nChannels, record.nSamplesPerSec, record.wBitsPerSample);
      if (!IsSupportedWaveFormat(format)) return false;
      haveFormat = true;
    } else if (id == Tag("data")) {
      // The range check below compares this position with the size first so that its subtraction
      // cannot wrap: in a 1000-byte file with samples at 44, up to 956 bytes are accepted.
      const uint32_t position = s.Tell();
      if (position == 0xFFFFFFFFu) return false;
      // A file cut inside its samples cannot be loaded: refused here, so the
      // loader makes the silent sound instead of a sound without a buffer.
      if (position > size || chunkSize > size - position) return false;
      dataSize = chunkSize;
      dataOffset = position;
      haveData = true;
      // Samples before the format are skipped, as the loader does.
      if (!haveFormat && !SkipChunk(s, chunkSize, chunkSize)) return false;
    } else {
      if (!SkipChunk(s, chunkSize, chunkSize)) return false;
    }
  }
  kind = DSFMT_WAVE;
  return true;
}

bool CSoundDescriptor8::ReadOggHeader(const smart_ptr<IByteStream>& source) {
  Reset();
  auto refuse = [&] {
    kind = DSFMT_UNKNOWN;
    dataSize = 0;
    dataOffset = 0;
    return false;
  };
  if (!source->Seek(0, FILE_BEGIN)) return refuse();
  CoggDecoder decoder;
  if (decoder.Attach(source) != 0 || !decoder.IsAttached()) {
    decoder.Detach();
    return refuse();
  }
  vorbis_info* info = ov_info(decoder.Get(), -1);
  const ogg_int64_t frames = info ? ov_pcm_total(decoder.Get(), -1) : -1;
  // A stream whose length cannot be told (negative total) is refused.
  if (!info || frames < 0) {
    decoder.Detach();
    return refuse();
  }
  // The format is 16-bit, hence the 2: one second of stereo at 44100 Hz counts 176400 bytes. The
  // 64-bit product is checked against the limit before it is narrowed.
  const int64_t bytes = int64_t{info->channels} * frames * 2;
  if (bytes >= kLargestFile) {
    decoder.Detach();
    return refuse();
  }
  format = MakeWaveFormat(static_cast<uint16_t>(info->channels), static_cast<uint32_t>(info->rate), 16);
  if (!IsSupportedWaveFormat(format)) {
    decoder.Detach();
    return false;
  }
  dataOffset = 0;
  dataSize = static_cast<uint32_t>(bytes);
  kind = DSFMT_OGG;
  decoder.Detach();
  return true;
}

}  // namespace vornSDK::Sound
