/*
 * Vorbisfile pulls its compressed data from an IByteStream through four callbacks, and CoggDecoder
 * wraps the resulting state. Attach opens it, ReadEx gathers PCM from it and Detach closes it.
 * ToggDecoder keeps one such reader for the main part and one for the intro.
 */
#include "dx/dx8_sound/vornStreamOgg8.h"

#include <windows.h>

#include <cstdlib>

#include "Common/vornException.h"

namespace vornSDK::Sound {

using Common::CException;
using Common::IByteStream;

namespace {

// Follows the fread contract and answers whole items, not bytes: 18 bytes read with an item size
// of 4 count as 4. The zero check protects that division.
size_t ReadCallback(void* pointer, size_t size, size_t count, void* source) {
  if (size == 0) return 0;
  const size_t bytes = size * count;
  auto* stream = static_cast<IByteStream*>(source);
  const uint32_t n = bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
  return stream->ReadSome(pointer, n) / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int origin) {
  uint32_t from = FILE_CURRENT;
  if (origin == SEEK_SET) from = FILE_BEGIN;
  else if (origin == SEEK_END) from = FILE_END;
  auto* stream = static_cast<IByteStream*>(source);
  // vorbisfile takes any non-zero answer as failure; -1 is what it documents.
  return stream->Seek(static_cast<int32_t>(offset), from) ? 0 : -1;
}

int CloseCallback(void*) { return 0; }  // the stream belongs to the caller

long TellCallback(void* source) {
  const uint32_t position = static_cast<IByteStream*>(source)->Tell();
  // The stream's all-ones position is its failure value, and vorbisfile expects -1 for that.
  return position == 0xFFFFFFFFu ? -1L : static_cast<long>(position);
}

const ov_callbacks kCallbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};

// Clears the state when it still has a data source, then frees it.
void DestroyFile(OggVorbis_File* file) {
  if (file->datasource) ov_clear(file);
  delete file;
}

}  // namespace

int CoggDecoder::Attach(const VTL::smart_ptr<IByteStream>& stream) {
  if (!stream) return 0;
  file = VTL::make_smart_ptr_with(new OggVorbis_File{}, DestroyFile);
  return ov_open_callbacks(stream.get(), file.get(), nullptr, 0, kCallbacks);
}

int CoggDecoder::Detach() {
  if (!file) return 0;
  int result = 0;
  if (file->datasource) result = ov_clear(file.get());
  // This runs DestroyFile, which does not clear a second time because ov_clear has zeroed the
  // structure, data source included.
  file.reset();
  return result;
}

// One ov_read call may deliver far less than requested, so the loop repeats until the buffer is
// full or the stream ends. An error discards the count of bytes gathered so far.
long CoggDecoder::ReadEx(char* buffer, long length, int bigEndian, int wordSize, int isSigned, int* link) {
  if (length < 1) return 0;
  OggVorbis_File* state = Get();
  int localLink = 0;
  long done = 0;
  while (done < length) {
    const long got = ov_read(state, buffer + done, static_cast<int>(length - done), bigEndian, wordSize,
                             isSigned, link ? link : &localLink);
    if (got < 0) return got;
    if (got == 0) break;
    done += got;
  }
  return done;
}

ToggDecoder::ToggDecoder(const CSoundDescriptor8& source) : CStreamDecoder8(source) {
  // Attach answers 0 for an empty stream, so this case has to be caught separately.
  if (!descriptor.stream) throw CException("File is Null", __FILE__, __LINE__);
  if (mainReader.Attach(descriptor.stream) != 0) throw CException("ToggDecoder::Attach Main", __FILE__, __LINE__);
  if (descriptor.intro && descriptor.intro->stream) {
    if (introReader.Attach(descriptor.intro->stream) != 0) {
      throw CException("ToggDecoder::Attach Intro", __FILE__, __LINE__);
    }
  }
}

ToggDecoder::~ToggDecoder() {
  // Both readers let go while the base class's descriptor still holds the streams.
  mainReader.Detach();
  introReader.Detach();
}

long ToggDecoder::ReadIntro(void* destination, uint32_t bytes) {
  return introReader.ReadEx(static_cast<char*>(destination), static_cast<long>(bytes), 0, 2, 1);
}

long ToggDecoder::ReadMain(void* destination, uint32_t bytes) {
  return mainReader.ReadEx(static_cast<char*>(destination), static_cast<long>(bytes), 0, 2, 1);
}

// The position counts samples per channel, not bytes: at 44100 Hz, 88200 is two seconds in.
void ToggDecoder::SeekIntro(uint32_t position) { ov_pcm_seek(introReader.Get(), position); }

void ToggDecoder::SeekMain(uint32_t position) { ov_pcm_seek(mainReader.Get(), position); }

}  // namespace vornSDK::Sound
