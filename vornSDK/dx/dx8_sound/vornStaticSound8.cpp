/*
 * A complete sound is loaded into one DirectSound buffer during construction, and the other
 * methods then work directly on that buffer. The descriptor's kind picks the loader: LoadWave
 * walks RIFF chunks and copies the samples, LoadOgg decodes everything into the locked buffer.
 * Either loader reports failure by throwing, and the constructor turns that into a log entry and
 * an absent buffer. The volume limits and the loop flag live beside the buffer, not in it, so
 * SetVolume clamps before DirectSound sees a value.
 */
#include "dx/dx8_sound/vornStaticSound8.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "dx/dx8_sound/vornDSound8.h"
#include "dx/dx8_sound/vornStreamOgg8.h"

namespace vornSDK::Sound {

using Common::CException;
using Common::IByteStream;

namespace {

// DirectSound refuses SetVolume and SetPan on a buffer created without the matching control flag.
constexpr uint32_t kBufferFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;

// Packs four characters with the first in the lowest byte, the same order ReadU32 uses, so the two
// can be compared directly: "RIFF" becomes 0x46464952. The array type admits only four-character
// literals.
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

// Seek takes a signed 32-bit distance, so a larger skip is refused rather than turned into a
// backward move. Zero bytes succeed without touching the stream.
bool Skip(IByteStream& stream, uint64_t bytes) {
  if (bytes == 0) return true;
  if (bytes > 0x7FFFFFFF) return false;
  return stream.Seek(static_cast<int32_t>(bytes), FILE_CURRENT);
}

}  // namespace

CStaticSound8::CStaticSound8(const CSoundDescriptor8& descriptor) {
  try {
    if (descriptor.kind == DSFMT_WAVE) {
      LoadWave(*descriptor.stream);
    } else if (descriptor.kind == DSFMT_OGG) {
      LoadOgg(descriptor.stream);
    } else {
      throw CException("CStaticSound8::CStaticSound8 UnknownFormat", __FILE__, __LINE__);
    }
  } catch (...) {
    Common::ReportCurrentException(Common::WriteLogLine, __FILE__, __LINE__);
    // A loader may throw after creating the buffer; dropping it here keeps a partly filled sound
    // from being played.
    buffer.reset();
  }
}

CStaticSound8::~CStaticSound8() {
  if (!buffer) return;
  buffer->Stop();
  buffer->SetCurrentPosition(0);
}

// Accepts the format and data chunks in either order and stops reading as soon as it has both.
// Other chunks are skipped by their size.
void CStaticSound8::LoadWave(IByteStream& stream) {
  uint32_t riff, riffSize, wave;
  if (!ReadU32(stream, riff) || riff != Tag("RIFF") || !ReadU32(stream, riffSize) || !ReadU32(stream, wave) ||
      wave != Tag("WAVE")) {
    throw CException("File is not RIFF WAVE", __FILE__, __LINE__);
  }
  CDSound8& device = CDSound8::GetInstance();
  bool formatWanted = true, dataWanted = true;
  WAVEFORMATEX format{};
  VTL::smart_ptr<uint8_t> early;  // samples met before the format
  uint32_t earlySize = 0;
  while (formatWanted || dataWanted) {
    uint32_t id;
    if (!ReadU32(stream, id)) {
      throw CException(formatWanted ? "Nothing \"FMT0\" Chunk" : "Nothing \"DATA\" Chunk", __FILE__, __LINE__);
    }
    if (id == Tag("fmt ")) {
      formatWanted = false;
      uint32_t size;
      if (!ReadU32(stream, size)) throw CException("Read \"FMT0\" Chunk", __FILE__, __LINE__);
      // The record holds 18 bytes; the rest of a longer chunk is skipped.
      WAVEFORMATEX record{};
      // A 16-byte chunk leaves the record's last field at zero. A 40-byte chunk gives 18 bytes to
      // the record and 22 to Skip, and an odd size adds one pad byte to the skip.
      const uint32_t take = size < sizeof(record) ? size : uint32_t{sizeof(record)};
      if (!stream.Read(&record, take) || !Skip(stream, uint64_t{size - take} + (size & 1))) {
        throw CException("Read \"FMT0\" Chunk", __FILE__, __LINE__);
      }
      // Only channels, rate and bits per sample are taken from the file's record; MakeWaveFormat
      // builds the rest.
      format = MakeWaveFormat(record.nChannels, record.nSamplesPerSec, record.wBitsPerSample);
      if (!IsSupportedWaveFormat(format)) throw CException("Unsupported Format", __FILE__, __LINE__);
    } else if (id == Tag("data")) {
      dataWanted = false;
      uint32_t size;
      if (!ReadU32(stream, size)) throw CException("Read ChunkSize", __FILE__, __LINE__);
      // With the format known, the samples go from the stream straight into the buffer, with no
      // copy in between.
      if (!formatWanted) {
        buffer = VTL::make_released_ptr(device.CreateSoundBuffer(&format, size, kBufferFlags));
        if (!buffer) throw CException("CDSound8::CreateSoundBuffer", __FILE__, __LINE__);
        if (!CDSound8::CopySoundBufferFromFile(buffer.get(), &stream, size)) {
          throw CException("CDSound8::CopySoundBufferFromFile", __FILE__, __LINE__);
        }
      } else {
        // Without a format no buffer can be created yet, so the samples wait in memory. A second
        // data chunk met before the format replaces the first.
        early.reset();
        earlySize = 0;
        if (size > 0) {
          // Checked before allocating, so a size field larger than the file cannot trigger a huge
          // allocation.
          if (size > stream.GetRemaining()) throw CException("Read \"DATA\" Chunk", __FILE__, __LINE__);
          early.reset(new uint8_t[size], true, size, true);
          if (!stream.Read(early.get(), size)) throw CException("Read \"DATA\" Chunk", __FILE__, __LINE__);
          earlySize = size;
        }
      }
      // After the last wanted chunk the pad is left unread, so a file that ends without it still
      // loads.
      if ((size & 1) && (formatWanted || dataWanted)) {
        // The pad byte of an odd chunk, when another chunk is still to come.
        if (!Skip(stream, 1)) throw CException("SeekChunk", __FILE__, __LINE__);
      }
    } else {
      uint32_t size;
      if (!ReadU32(stream, size) || !Skip(stream, uint64_t{size} + (size & 1))) {
        throw CException("SeekChunk", __FILE__, __LINE__);
      }
    }
  }
  if (!buffer) {
    // The data came before the format. An empty data chunk left no block.
    const uint8_t* samples = &early[0];
    buffer = VTL::make_released_ptr(device.CreateSoundBuffer(&format, earlySize, kBufferFlags));
    if (!buffer) throw CException("CDSound8::CreateSoundBuffer", __FILE__, __LINE__);
    if (!CDSound8::CopySoundBufferFromMemory(buffer.get(), samples, earlySize)) {
      throw CException("CDSound8::CopySoundBufferFromMemory", __FILE__, __LINE__);
    }
  }
}

void CStaticSound8::LoadOgg(const VTL::smart_ptr<IByteStream>& stream) {
  CoggDecoder decoder;
  if (decoder.Attach(stream) != 0) throw CException("CoggDecoder::Attach", __FILE__, __LINE__);
  // Link -1 asks vorbisfile for the current logical stream. A null answer becomes zero channels
  // and rate, which go through the same format check.
  vorbis_info* info = ov_info(decoder.Get(), -1);
  const uint16_t channels = info ? static_cast<uint16_t>(info->channels) : 0;
  const uint32_t rate = info ? static_cast<uint32_t>(info->rate) : 0;
  const WAVEFORMATEX format = MakeWaveFormat(channels, rate, 16);
  if (!IsSupportedWaveFormat(format)) throw CException("Unsupported Format", __FILE__, __LINE__);
  const ogg_int64_t frames = ov_pcm_total(decoder.Get(), -1);
  if (frames < 0) throw CException("ov_pcm_total", __FILE__, __LINE__);
  // Two bytes per 16-bit sample: 44100 stereo frames need 176400 bytes.
  const uint32_t bytes = static_cast<uint32_t>(channels * frames * 2);
  buffer = VTL::make_released_ptr(CDSound8::GetInstance().CreateSoundBuffer(&format, bytes, kBufferFlags));
  if (!buffer) throw CException("CDSound8::CreateSoundBuffer", __FILE__, __LINE__);
  void* region = nullptr;
  DWORD regionBytes = 0;
  // The range starts at 0 and spans the whole buffer, so it cannot wrap and no second region is
  // requested.
  if (FAILED(buffer->Lock(0, bytes, &region, &regionBytes, nullptr, nullptr, 0)) || !region ||
      regionBytes != bytes) {
    throw CException("IDirectSoundBuffer8::Lock", __FILE__, __LINE__);
  }
  // Little-endian, two-byte, signed samples match the 16-bit format the buffer was created with.
  const long decoded = decoder.ReadEx(static_cast<char*>(region), static_cast<long>(bytes), 0, 2, 1);
  if (decoded == 0) {
    // The region has to be given back before leaving, as the exception skips the Unlock below.
    buffer->Unlock(region, regionBytes, nullptr, 0);
    throw CException("CoggDecoder::ReadEx", __FILE__, __LINE__);
  }
  if (FAILED(buffer->Unlock(region, regionBytes, nullptr, 0))) {
    throw CException("IDirectSoundBuffer8::Unlock", __FILE__, __LINE__);
  }
  buffer->SetCurrentPosition(0);
  decoder.Detach();
}

// Reuses the flag stored by the last Play(bool), which is false at first.
void CStaticSound8::Play() { buffer->Play(0, 0, loop ? DSBPLAY_LOOPING : 0); }

void CStaticSound8::Stop(bool rewind) {
  buffer->Stop();
  if (rewind) Rewind();
}

// Besides storing the flag this starts playback at once.
void CStaticSound8::Play(bool looping) {
  loop = looping;
  buffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0);
}

void CStaticSound8::Rewind() { buffer->SetCurrentPosition(0); }

// Answers the volume after clamping, which can differ from the request: with a maximum of -2000,
// asking for 0 sets and returns -2000.
int32_t CStaticSound8::SetVolume(int32_t volume) {
  const int32_t high = maxVolume, low = minVolume;
  if (volume > high) {
    volume = high;
  } else if (volume < low) {
    volume = low;
  }
  buffer->SetVolume(volume);
  return volume;
}

int32_t CStaticSound8::GetVolume() {
  LONG volume = 0;
  // A failed query reads as 0, which in DirectSound is full volume.
  if (FAILED(buffer->GetVolume(&volume))) volume = 0;
  return volume;
}

// A volume below the new minimum is lifted first, through SetVolume and so still under the old
// limits; then the limit is stored. At -5000, a new minimum of -3000 raises the sound to -3000.
void CStaticSound8::SetMinVolume(int32_t volume) {
  if (GetVolume() < volume) SetVolume(volume);
  minVolume = volume;
}

// The mirror case: a volume above the new maximum is lowered before the limit is stored.
void CStaticSound8::SetMaxVolume(int32_t volume) {
  if (GetVolume() > volume) SetVolume(volume);
  maxVolume = volume;
}

void CStaticSound8::SetPan(int32_t pan) { buffer->SetPan(pan); }

int32_t CStaticSound8::GetPan() {
  LONG pan = 0;
  if (FAILED(buffer->GetPan(&pan))) pan = 0;
  return pan;
}

double CStaticSound8::GetLength() {
  WAVEFORMATEX format{};
  DSBCAPS caps{};
  // GetCaps requires the structure's size to be filled in beforehand.
  caps.dwSize = sizeof(caps);
  if (FAILED(buffer->GetFormat(&format, sizeof(format), nullptr)) || FAILED(buffer->GetCaps(&caps))) return 0.0;
  return BytesToMilliseconds(format, caps.dwBufferBytes);
}

uint32_t CStaticSound8::GetStatus() {
  DWORD status = 0;
  // Zero means no status flag is set, so a failed query looks like a stopped sound.
  if (FAILED(buffer->GetStatus(&status))) return 0;
  return status;
}

}  // namespace vornSDK::Sound
