// Ogg Vorbis over an SDK byte stream: the thin reader CoggDecoder (vorbisfile
// with callbacks over IByteStream) and the stream decoder built on it.
#pragma once

#include <vorbis/vorbisfile.h>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_sound/vornStreamDecoder8.h"

namespace vornSDK::Sound {

class CoggDecoder {
 public:
  CoggDecoder() = default;
  // Clears the vorbisfile state when still attached.
  ~CoggDecoder() = default;

  // 0 when the stream opened as Ogg Vorbis (an empty stream attaches nothing
  // and also answers 0), a negative vorbisfile error otherwise. The caller
  // keeps the stream alive until Detach.
  int Attach(const VTL::smart_ptr<Common::IByteStream>& stream);
  int Detach();
  // Fills up to `length` bytes with ov_read; a negative vorbisfile error is
  // answered at once, else the bytes delivered (fewer only at the end).
  long ReadEx(char* buffer, long length, int bigEndian, int wordSize, int isSigned, int* link = nullptr);
  // The vorbisfile state; raises CNullPointerException ("null") when detached.
  OggVorbis_File* Get() { return &file[0]; }
  bool IsAttached() const { return static_cast<bool>(file); }

 private:
  VTL::smart_ptr<OggVorbis_File> file;
};

class ToggDecoder : public CStreamDecoder8 {
 public:
  // Raises CException "File is Null", "ToggDecoder::Attach Main" or
  // "ToggDecoder::Attach Intro".
  explicit ToggDecoder(const CSoundDescriptor8& descriptor);
  ~ToggDecoder() override;

  long ReadIntro(void* destination, uint32_t bytes) override;
  long ReadMain(void* destination, uint32_t bytes) override;
  // Positions in PCM frames.
  void SeekIntro(uint32_t position) override;
  void SeekMain(uint32_t position) override;

 private:
  CoggDecoder introReader;
  CoggDecoder mainReader;
};

}  // namespace vornSDK::Sound
