// The interface of every sound the SDK hands out, and the silent sound that
// stands in for one that could not be made.
//
// Volumes are attenuations in hundredths of a decibel (-10000 silence, 0 full),
// pans run from -10000 (left) to 10000 (right), lengths are milliseconds.
#pragma once

#include <cstdint>
#include <string>

namespace vornSDK::Sound {

class CSound8 {
 public:
  // Starts from the current position (looped when the loop flag says so).
  virtual void Play() = 0;
  // Stops; with rewind also back to the beginning.
  virtual void Stop(bool rewind) = 0;
  // Stores the loop flag (a static sound also starts at once).
  virtual void Play(bool loop) = 0;
  virtual void Rewind() = 0;
  // Clamps into the volume window; answers the volume set.
  virtual int32_t SetVolume(int32_t volume) = 0;
  virtual int32_t GetVolume() = 0;
  virtual void SetMinVolume(int32_t volume) = 0;
  virtual void SetMaxVolume(int32_t volume) = 0;
  virtual int32_t GetMinVolume() = 0;
  virtual int32_t GetMaxVolume() = 0;
  virtual void SetPan(int32_t pan) = 0;
  virtual int32_t GetPan() = 0;
  virtual double GetLength() = 0;
  // The buffer's status bits (DSBSTATUS_*); 0 when it cannot be read.
  virtual uint32_t GetStatus() = 0;
  // GetStatus has DSBSTATUS_PLAYING.
  virtual bool IsPlaying();
  virtual bool IsLooping() = 0;
  virtual ~CSound8() = default;

  // The loop-flag form of Play under the name some callers use.
  void SetLoop(bool loop) { Play(loop); }
};

// Plays nothing and answers 0 to everything; the volume window reads 0..0.
class CNullSound8 : public CSound8 {
 public:
  // The reason is the loader's; the silent sound keeps nothing of it.
  explicit CNullSound8(const std::string& reason = std::string());

  void Play() override {}
  void Stop(bool) override {}
  void Play(bool) override {}
  void Rewind() override {}
  int32_t SetVolume(int32_t) override { return 0; }
  int32_t GetVolume() override { return 0; }
  void SetMinVolume(int32_t) override {}
  void SetMaxVolume(int32_t) override {}
  int32_t GetMinVolume() override { return 0; }
  int32_t GetMaxVolume() override { return 0; }
  void SetPan(int32_t) override {}
  int32_t GetPan() override { return 0; }
  double GetLength() override { return 0.0; }
  uint32_t GetStatus() override { return 0; }
  bool IsPlaying() override { return false; }
  bool IsLooping() override { return false; }
};

}  // namespace vornSDK::Sound
