// A sound whose whole PCM data lies in one buffer: a RIFF WAVE copied as it is,
// or an Ogg Vorbis file decoded completely when it is loaded.
#pragma once

#include <dsound.h>

#include <atomic>
#include <cstdint>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_sound/vornDSoundSupport8.h"
#include "dx/dx8_sound/vornSound8.h"

namespace vornSDK::Sound {

class CStaticSound8 : public CSound8 {
 public:
  // Never raises: a sound that cannot be loaded is left without a buffer (the
  // reason goes to the log), and its buffer operations then raise
  // CNullPointerException ("null").
  explicit CStaticSound8(const CSoundDescriptor8& descriptor);
  // Stops with rewind, then releases the buffer.
  ~CStaticSound8() override;

  void Play() override;
  void Stop(bool rewind) override;
  void Play(bool loop) override;
  // Only the play position; a playing sound keeps playing from the start.
  void Rewind() override;
  int32_t SetVolume(int32_t volume) override;
  int32_t GetVolume() override;
  void SetMinVolume(int32_t volume) override;
  void SetMaxVolume(int32_t volume) override;
  int32_t GetMinVolume() override { return minVolume; }
  int32_t GetMaxVolume() override { return maxVolume; }
  void SetPan(int32_t pan) override;
  int32_t GetPan() override;
  double GetLength() override;
  uint32_t GetStatus() override;
  bool IsLooping() override { return loop; }

  bool HasBuffer() const { return static_cast<bool>(buffer); }

 protected:
  void LoadWave(Common::IByteStream& stream);
  void LoadOgg(const VTL::smart_ptr<Common::IByteStream>& stream);

 private:
  // Called from the game's thread and a fader's: plain atomics, no lock.
  std::atomic<bool> loop{false};
  std::atomic<int32_t> minVolume{DSBVOLUME_MIN};
  std::atomic<int32_t> maxVolume{DSBVOLUME_MAX};
  VTL::smart_ptr<IDirectSoundBuffer8> buffer;
};

}  // namespace vornSDK::Sound
