// A sound decoded while it plays: a ring of four 64 KiB blocks in one buffer,
// refilled one block ahead of playback by a thread of its own, which wakes
// when playback enters a block. An intro part plays once, then the main part
// repeats while the loop flag is set; without it the data ends in silence and
// the sound stops and rewinds itself.
#pragma once

#include <dsound.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "Thread/vornCriticalSection.h"
#include "Thread/vornEvent.h"
#include "Thread/vornThread.h"
#include "VTL/smart_ptr.h"
#include "VTL/synchronized_ptr.h"
#include "dx/dx8_sound/vornDSoundSupport8.h"
#include "dx/dx8_sound/vornSound8.h"
#include "dx/dx8_sound/vornStreamDecoder8.h"

namespace vornSDK::Sound {

class CStreamSound8 : public CSound8 {
 public:
  // Never raises: a sound that cannot be built has no buffer, no decoder and
  // no thread, and its buffer operations raise CNullPointerException ("null").
  explicit CStreamSound8(const CSoundDescriptor8& descriptor);
  // Stops the buffer and ends the refill thread before anything is released.
  ~CStreamSound8() override;

  // Starts the buffer looping; the thread decides when the data ends.
  void Play() override;
  // With rewind also back to the start: decoder rewound, first block refilled.
  void Stop(bool rewind) override;
  // Only stores the flag: whether the main part repeats.
  void Play(bool loop) override;
  // The same as Stop(true).
  void Rewind() override;
  int32_t SetVolume(int32_t volume) override;
  int32_t GetVolume() override;
  void SetMinVolume(int32_t volume) override;
  void SetMaxVolume(int32_t volume) override;
  int32_t GetMinVolume() override;
  int32_t GetMaxVolume() override;
  void SetPan(int32_t pan) override;
  int32_t GetPan() override;
  // Intro and main part together.
  double GetLength() override;
  uint32_t GetStatus() override;
  bool IsLooping() override;

  static uint32_t GetBlockSize();
  static uint32_t GetBlockCount();
  bool HasBuffer() const { return static_cast<bool>(buffer); }

 private:
  // The thread whose stop event is the first wait handle.
  class CRefillThread : public Thread::CThread {
   public:
    CRefillThread() : Thread::CThread(INFINITE) {}
    HANDLE GetStopHandle() { return GetStopEvent().GetHandle(); }
  };

  uint32_t NextBlock(uint32_t block) const { return block + 1 < blockCount ? block + 1 : 0; }
  // Playback has entered `block`: refill the one after it, or end the data.
  void OnBlockEntered(uint32_t block);
  // Refills the block after `block`, when that is the block due next.
  void FillBlock(uint32_t block);
  void FillSilence(uint32_t block);
  void DecodeBlock(uint8_t* destination, uint32_t size, uint32_t block);
  void RefillThread();
  void ReleaseStream();

  CRefillThread refillThread;
  Thread::CEvent playingEvent{TRUE, FALSE};
  std::vector<VTL::smart_ptr<Thread::CEvent>> notifyEvents;
  std::vector<HANDLE> waitHandles;
  Thread::CCriticalSection objectLock;
  // Written with InterlockedExchange, read without the lock.
  volatile LONG loop = 0;
  volatile LONG minVolume = DSBVOLUME_MIN;
  volatile LONG maxVolume = DSBVOLUME_MAX;
  // Under objectLock: the block that received the end of the data, the block
  // whose entry stops the sound (-1 for none), and the block due to be filled
  // next, so that a notification left over from before a rewind refills
  // nothing twice and nothing out of order.
  int32_t endBlock = -1;
  int32_t stopBlock = -1;
  uint32_t nextFill = 0;
  uint32_t blockSize = 65536;
  uint32_t blockCount = 4;
  VTL::synchronized_ptr<IDirectSoundBuffer8> buffer;
  VTL::synchronized_ptr<IDirectSoundNotify8> notify;
  VTL::synchronized_ptr<CStreamDecoder8> decoder;
};

}  // namespace vornSDK::Sound
