/*
 * A looping DirectSound buffer serves as a ring that a refill thread keeps one block ahead of
 * playback. Position events wake RefillThread, which passes the entered block to OnBlockEntered;
 * that leads to FillBlock and DecodeBlock, or to the end of the sound. DecodeBlock marks where the
 * data ran out in endBlock or stopBlock, and later block entries act on those marks. The ring
 * state is shared between callers and the thread under objectLock, which is entered again by
 * nested calls. The thread has to be ended before the buffer, decoder and events go away.
 */
#include "dx/dx8_sound/vornStreamSound8.h"

#include <cstring>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "VTL/function_callback.h"
#include "dx/dx8_sound/vornDSound8.h"
#include "dx/dx8_sound/vornStreamOgg8.h"
#include "dx/dx8_sound/vornStreamWave8.h"

namespace vornSDK::Sound {

using Common::CException;
using Thread::CCriticalSectionLock;

namespace {

// For 44.1 kHz 16-bit stereo, at 176400 bytes a second, a block lasts about 0.37 seconds and the
// ring about 1.5.
constexpr uint32_t kBlockSize = 65536;
constexpr uint32_t kBlockCount = 4;
// Without DSBCAPS_CTRLPOSITIONNOTIFY the buffer would not support the notification positions the
// refill depends on.
constexpr uint32_t kBufferFlags =
    DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;

LONG Read(const volatile LONG& value) { return __atomic_load_n(&value, __ATOMIC_SEQ_CST); }

}  // namespace

uint32_t CStreamSound8::GetBlockSize() { return kBlockSize; }
uint32_t CStreamSound8::GetBlockCount() { return kBlockCount; }

CStreamSound8::CStreamSound8(const CSoundDescriptor8& descriptor) {
  bool built = false;
  try {
    CCriticalSectionLock guard(objectLock);
    if (descriptor.kind == DSFMT_WAVE) {
      decoder = VTL::smart_ptr<CStreamDecoder8>(new CStreamWave8(descriptor));
    } else if (descriptor.kind == DSFMT_OGG) {
      decoder = VTL::smart_ptr<CStreamDecoder8>(new ToggDecoder(descriptor));
    } else {
      throw CException("UnknownFormat", __FILE__, __LINE__);
    }
    blockSize = GetBlockSize();
    blockCount = GetBlockCount();

    IDirectSoundBuffer8* created =
        CDSound8::GetInstance().CreateSoundBuffer(decoder->GetFormat(), blockSize * blockCount, kBufferFlags);
    if (!created) throw CException("CDSound8::CreateSoundBuffer", __FILE__, __LINE__);
    buffer = VTL::make_released_ptr(created);

    IDirectSoundNotify8* notifier = nullptr;
    if (FAILED(buffer->QueryInterface(IID_IDirectSoundNotify8, reinterpret_cast<void**>(&notifier)))) {
      throw CException("IDirectSoundBuffer8::QueryInterface IID_IDirectSoundNotify8", __FILE__, __LINE__);
    }
    notify = VTL::make_released_ptr(notifier);

    waitHandles.assign(blockCount + 1, nullptr);
    // When several handles are signalled, WaitForMultipleObjects reports the lowest index, so a
    // stop request wins over pending blocks.
    waitHandles[0] = refillThread.GetStopHandle();
    std::vector<DSBPOSITIONNOTIFY> positions(blockCount);
    for (uint32_t i = 0; i < blockCount; ++i) {
      VTL::smart_ptr<Thread::CEvent> event(new Thread::CEvent(FALSE, FALSE));
      notifyEvents.push_back(event);
      waitHandles[1 + i] = event->GetHandle();
      positions[i].dwOffset = i * blockSize;
      positions[i].hEventNotify = waitHandles[1 + i];
    }
    // DirectSound accepts notification positions only while the buffer is stopped.
    if (FAILED(notify->SetNotificationPositions(blockCount, positions.data()))) {
      throw CException("SetNotificationPositions", __FILE__, __LINE__);
    }

    // Fills block 0 before the thread exists, so the first Play has data to start with.
    Stop(true);

    auto procedure = VTL::make_member_callback(this, &CStreamSound8::RefillThread);
    // Started last, when the handles, decoder and buffer it uses are all in place.
    if (!refillThread.Start(Thread::Runnable(procedure), 0, 0)) throw CException("", __FILE__, __LINE__);
    built = true;
  } catch (...) {
    Common::ReportCurrentException(Common::WriteLogLine, __FILE__, __LINE__);
  }
  // Outside the object lock: the thread may be waiting for it.
  if (!built) ReleaseStream();
}

CStreamSound8::~CStreamSound8() { ReleaseStream(); }

void CStreamSound8::ReleaseStream() {
  try {
    {
      CCriticalSectionLock guard(objectLock);
      if (buffer) buffer->Stop();
      refillThread.RequestStop();
      // A stopped sound leaves the thread parked on this event; setting it lets the thread go on
      // and see the stop request.
      playingEvent.Set();
    }
    // The lock has been released by now, because the thread may need it to finish OnBlockEntered.
    refillThread.TerminateDefault();
    decoder.reset();
    notify.reset();
    buffer.reset();
    // Closed last: the buffer that sets these events is gone by now.
    notifyEvents.clear();
  } catch (...) {
    Common::ReportCurrentException(Common::WriteLogLine, __FILE__, __LINE__);
  }
}

void CStreamSound8::Play() {
  CCriticalSectionLock guard(objectLock);
  playingEvent.Set();
  // The buffer loops whatever the loop flag says, since playback has to wrap from the last block
  // to the first.
  buffer->Play(0, 0, DSBPLAY_LOOPING);
}

void CStreamSound8::Stop(bool rewind) {
  CCriticalSectionLock guard(objectLock);
  playingEvent.Reset();
  buffer->Stop();
  // Without rewind this is a pause: position, decoder and ring state stay as they are, and Play
  // continues from there.
  if (!rewind) return;
  buffer->SetCurrentPosition(0);
  // Notifications of the pass that ends here refill nothing any more.
  for (auto& event : notifyEvents) event->Reset();
  decoder->Rewind();
  endBlock = -1;
  stopBlock = -1;
  nextFill = 0;
  // FillBlock fills the successor of its argument, so passing the last block, 3, refills block 0
  // and leaves block 1 due next.
  FillBlock(blockCount - 1);
}

// Does not start playback. The new value counts the next time DecodeBlock reaches the end of the
// main part.
void CStreamSound8::Play(bool looping) { InterlockedExchange(&loop, looping ? 1 : 0); }

void CStreamSound8::Rewind() { Stop(true); }

int32_t CStreamSound8::SetVolume(int32_t volume) {
  const LONG high = Read(maxVolume), low = Read(minVolume);
  if (volume > high) {
    volume = high;
  } else if (volume < low) {
    volume = low;
  }
  CCriticalSectionLock guard(objectLock);
  buffer->SetVolume(volume);
  return volume;
}

int32_t CStreamSound8::GetVolume() {
  CCriticalSectionLock guard(objectLock);
  LONG volume = 0;
  if (FAILED(buffer->GetVolume(&volume))) volume = 0;
  return volume;
}

// The current volume is raised to the new minimum before the limit is published.
void CStreamSound8::SetMinVolume(int32_t volume) {
  if (GetVolume() < volume) SetVolume(volume);
  InterlockedExchange(&minVolume, volume);
}

void CStreamSound8::SetMaxVolume(int32_t volume) {
  if (GetVolume() > volume) SetVolume(volume);
  InterlockedExchange(&maxVolume, volume);
}

int32_t CStreamSound8::GetMinVolume() { return Read(minVolume); }
int32_t CStreamSound8::GetMaxVolume() { return Read(maxVolume); }

void CStreamSound8::SetPan(int32_t pan) {
  CCriticalSectionLock guard(objectLock);
  buffer->SetPan(pan);
}

int32_t CStreamSound8::GetPan() {
  CCriticalSectionLock guard(objectLock);
  LONG pan = 0;
  if (FAILED(buffer->GetPan(&pan))) pan = 0;
  return pan;
}

double CStreamSound8::GetLength() {
  CStreamDecoder8* d = decoder.operator->();
  return BytesToMilliseconds(*d->GetFormat(), d->GetTotalSize());
}

uint32_t CStreamSound8::GetStatus() {
  CCriticalSectionLock guard(objectLock);
  DWORD status = 0;
  if (FAILED(buffer->GetStatus(&status))) return 0;
  return status;
}

bool CStreamSound8::IsLooping() { return Read(loop) != 0; }

// The two end marks are tested before any refill. If the data ended inside block 2, entering 2
// silences block 3 and marks it as the stop block; entering 3 then stops and rewinds.
void CStreamSound8::OnBlockEntered(uint32_t block) {
  CCriticalSectionLock guard(objectLock);
  if (stopBlock == static_cast<int32_t>(block)) {
    // The block behind the end of the data: everything has been heard.
    stopBlock = -1;
    Stop(true);
    return;
  }
  if (endBlock == static_cast<int32_t>(block)) {
    // The last data plays to its end; what follows it is silence, and the
    // sound stops when playback gets there.
    endBlock = -1;
    const uint32_t next = NextBlock(block);
    // The next block is silenced only if it is still the one due; otherwise the ring order is left
    // alone.
    if (next == nextFill) {
      FillSilence(next);
      nextFill = NextBlock(next);
    }
    stopBlock = static_cast<int32_t>(next);
    return;
  }
  FillBlock(block);
}

void CStreamSound8::FillBlock(uint32_t block) {
  CCriticalSectionLock guard(objectLock);
  const uint32_t target = NextBlock(block);
  if (target != nextFill) return;
  // Advanced before the lock attempt, so a failed Lock costs one block. Otherwise later entries
  // would not match and refilling would pause until playback came round again.
  nextFill = NextBlock(target);
  void* region = nullptr;
  DWORD bytes = 0;
  // Blocks are aligned to the ring and never cross its end, so a single region is enough.
  if (FAILED(buffer->Lock(target * blockSize, blockSize, &region, &bytes, nullptr, nullptr, 0))) return;
  DecodeBlock(static_cast<uint8_t*>(region), bytes, target);
  buffer->Unlock(region, bytes, nullptr, 0);
}

void CStreamSound8::FillSilence(uint32_t block) {
  void* region = nullptr;
  DWORD bytes = 0;
  if (FAILED(buffer->Lock(block * blockSize, blockSize, &region, &bytes, nullptr, nullptr, 0))) return;
  // Eight-bit PCM is unsigned with its midpoint at 0x80; wider samples are signed and rest at
  // zero.
  std::memset(region, decoder->GetFormat()->wBitsPerSample == 8 ? 0x80 : 0x00, bytes);
  buffer->Unlock(region, bytes, nullptr, 0);
}

// Joins the parts without a gap. With 10000 intro bytes left, a 65536-byte block takes those and
// then 55536 from the main part. The loop ends when the block is full, an error occurs or the data
// runs out.
void CStreamSound8::DecodeBlock(uint8_t* destination, uint32_t size, uint32_t block) {
  CStreamDecoder8* d = decoder.operator->();
  uint8_t* p = destination;
  uint32_t left = size;
  bool rewound = false;  // the main part was just sought back to its start
  for (;;) {
    const bool inIntro = d->IsInIntro();
    const long got = inIntro ? d->ReadIntro(p, left) : d->ReadMain(p, left);
    // A decoding error ends the data here; the rest of the block is silence.
    if (got < 0) break;
    const uint32_t delivered = static_cast<uint32_t>(got);
    if (delivered >= left) return;
    p += delivered;
    left -= delivered;
    if (delivered > 0) rewound = false;
    // A short intro read means the intro is used up, so the main part continues in the same block
    // whatever the loop flag says.
    if (inIntro) {
      d->SetIntroDone(true);
      continue;
    }
    // An empty main part would repeat forever without filling anything.
    if (!Read(loop) || (rewound && delivered == 0)) break;
    d->SeekMain(0);
    rewound = true;
  }
  std::memset(p, d->GetFormat()->wBitsPerSample == 8 ? 0x80 : 0x00, left);
  // A block with no data at all can stop the sound on entry. A partly filled one has to be played
  // first, so it only marks the end.
  if (left == size) {
    stopBlock = static_cast<int32_t>(block);  // nothing left to hear in it
  } else {
    endBlock = static_cast<int32_t>(block);
  }
}

void CStreamSound8::RefillThread() {
  try {
    for (;;) {
      if (WaitForSingleObject(waitHandles[0], 0) != WAIT_TIMEOUT) return;
      // Parks the thread while the sound is stopped; Play and ReleaseStream set the event.
      if (playingEvent.Lock(INFINITE) == WAIT_FAILED) throw CException("", __FILE__, __LINE__);
      const DWORD result =
          WaitForMultipleObjects(static_cast<DWORD>(waitHandles.size()), waitHandles.data(), FALSE, INFINITE);
      if (result == WAIT_FAILED) throw CException("", __FILE__, __LINE__);
      if (result == WAIT_OBJECT_0) return;
      // Handle 0 is the stop event, so handle 3 belongs to block 2.
      const uint32_t block = result - WAIT_OBJECT_0 - 1;
      if (block < blockCount) OnBlockEntered(block);
    }
  } catch (...) {
    Common::ReportCurrentException(Common::WriteLogLine, __FILE__, __LINE__);
  }
}

}  // namespace vornSDK::Sound
