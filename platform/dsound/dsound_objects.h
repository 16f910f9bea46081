// The objects behind the sound interfaces: the device, its primary buffer and
// the secondary buffers that the mixer plays.
#pragma once

#include <platform/dsound_testing.h>

#include "dsound_driver.h"
#include "dsound_mixer.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace platform::dsound {

// Declared ahead for the pointer in DeviceState, which needs no complete type.
class PrimaryBuffer;

// What a device shares with its buffers; outlives the device while buffers live.
struct DeviceState {
  std::mutex mutex;  // guards the fields below (not the mixer)
  DWORD level = 0;
  HWND window = nullptr;
  SoundFaults faults;
  WAVEFORMATEX primaryFormat{};
  // Holds no reference. The buffer owns a share of this state, so an owning pointer back would
  // keep both alive for good. The count of the object it names may already be at zero, which is
  // why AddRefIfAlive exists.
  PrimaryBuffer* primary = nullptr;
  // Shared with the secondary buffers, so the mixer lasts until its last owner lets go.
  std::shared_ptr<Mixer> mixer;
};

// Checks a PCM format the mixer can play: 8 or 16 bits, 1 or 2 channels, a rate
// within the frequency limits and consistent block and byte rates.
HRESULT CheckPcmFormat(const WAVEFORMATEX* format);

// One object serves two COM interfaces, and as both derive from IUnknown it has two IUnknown
// bases. The single AddRef and Release overrides stand for both, so a reference taken through
// either interface counts for the whole object.
class SecondaryBuffer final : public IDirectSoundBuffer8, public IDirectSoundNotify {
 public:
  // The samples arrive as a shared pointer so that several buffers can each hold a share of the
  // same memory.
  SecondaryBuffer(std::shared_ptr<Mixer> mixer, const WAVEFORMATEX& format, DWORD bytes, DWORD flags,
                  std::shared_ptr<SampleMemory> memory);
  // The mixer's list holds plain Voice pointers and voice_ lives inside this object, so the voice
  // has to leave that list, under Mixer::Mutex, before the members go; Render would otherwise read
  // a dead voice.
  ~SecondaryBuffer();

  // A buffer over the same memory with its own cursor (DuplicateSoundBuffer).
  SecondaryBuffer* Duplicate();

  // A direct cast to IUnknown is ambiguous with two such bases. It has to go through the same base
  // each time, since COM tells objects apart by that pointer.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetCaps(LPDSBCAPS caps) override;
  // Positions are in bytes here, while Voice::position counts frames in fixed point.
  HRESULT STDMETHODCALLTYPE GetCurrentPosition(LPDWORD play, LPDWORD write) override;
  HRESULT STDMETHODCALLTYPE GetFormat(LPWAVEFORMATEX format, DWORD allocated, LPDWORD written) override;
  HRESULT STDMETHODCALLTYPE GetVolume(LPLONG volume) override;
  HRESULT STDMETHODCALLTYPE GetPan(LPLONG pan) override;
  HRESULT STDMETHODCALLTYPE GetFrequency(LPDWORD frequency) override;
  HRESULT STDMETHODCALLTYPE GetStatus(LPDWORD status) override;
  HRESULT STDMETHODCALLTYPE Initialize(IDirectSound* device, LPCDSBUFFERDESC desc) override;
  // The buffer is circular, hence two pointer and size pairs: 300 bytes from offset 900 of a
  // 1000-byte buffer are 100 at the end and 200 at the start.
  HRESULT STDMETHODCALLTYPE Lock(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2,
                                 LPDWORD bytes2, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Play(DWORD reserved1, DWORD priority, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD position) override;
  HRESULT STDMETHODCALLTYPE SetFormat(LPCWAVEFORMATEX format) override;
  HRESULT STDMETHODCALLTYPE SetVolume(LONG volume) override;
  HRESULT STDMETHODCALLTYPE SetPan(LONG pan) override;
  HRESULT STDMETHODCALLTYPE SetFrequency(DWORD frequency) override;
  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE Unlock(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) override;
  HRESULT STDMETHODCALLTYPE Restore() override;
  HRESULT STDMETHODCALLTYPE SetFX(DWORD count, LPDSEFFECTDESC effects, LPDWORD results) override;
  HRESULT STDMETHODCALLTYPE AcquireResources(DWORD flags, DWORD count, LPDWORD results) override;
  HRESULT STDMETHODCALLTYPE GetObjectInPath(REFGUID object, DWORD index, REFGUID iid, LPVOID* out) override;

  // Render walks Voice::notifications under the mixer's lock, so replacing the list needs that
  // lock too.
  HRESULT STDMETHODCALLTYPE SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) override;

 private:
  bool InMemory(const void* p, DWORD bytes) const;

  // Starts at 1, the reference that belongs to whoever creates the buffer.
  std::atomic<ULONG> refs_{1};
  std::shared_ptr<Mixer> mixer_;
  Voice voice_;  // under the mixer's lock
};

// Has no Voice and no sample memory of its own, so it adds nothing to the mixer's list of voices.
class PrimaryBuffer final : public IDirectSoundBuffer {
 public:
  PrimaryBuffer(std::shared_ptr<DeviceState> state, DWORD flags);
  // DeviceState::primary can name this object and must not go on doing so after it is gone;
  // changing that pointer needs state_->mutex.
  ~PrimaryBuffer();

  // AddRef unless the last reference is already gone (the device's lookup).
  bool AddRefIfAlive();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetCaps(LPDSBCAPS caps) override;
  HRESULT STDMETHODCALLTYPE GetCurrentPosition(LPDWORD play, LPDWORD write) override;
  HRESULT STDMETHODCALLTYPE GetFormat(LPWAVEFORMATEX format, DWORD allocated, LPDWORD written) override;
  HRESULT STDMETHODCALLTYPE GetVolume(LPLONG volume) override;
  HRESULT STDMETHODCALLTYPE GetPan(LPLONG pan) override;
  HRESULT STDMETHODCALLTYPE GetFrequency(LPDWORD frequency) override;
  HRESULT STDMETHODCALLTYPE GetStatus(LPDWORD status) override;
  HRESULT STDMETHODCALLTYPE Initialize(IDirectSound* device, LPCDSBUFFERDESC desc) override;
  HRESULT STDMETHODCALLTYPE Lock(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2,
                                 LPDWORD bytes2, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Play(DWORD reserved1, DWORD priority, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD position) override;
  HRESULT STDMETHODCALLTYPE SetFormat(LPCWAVEFORMATEX format) override;
  HRESULT STDMETHODCALLTYPE SetVolume(LONG volume) override;
  HRESULT STDMETHODCALLTYPE SetPan(LONG pan) override;
  HRESULT STDMETHODCALLTYPE SetFrequency(DWORD frequency) override;
  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE Unlock(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) override;
  HRESULT STDMETHODCALLTYPE Restore() override;

 private:
  DWORD SizeLocked() const;

  // Being atomic is not enough for AddRefIfAlive: raising a count of zero would bring back an
  // object that is already being deleted, so the test and the increment must be one step.
  std::atomic<ULONG> refs_{1};
  // Its share keeps the mutex for the fields below alive even when the device goes first.
  std::shared_ptr<DeviceState> state_;
  // Fixed at construction, so reading it needs no lock.
  const DWORD flags_;
  // Under state_->mutex.
  bool playing_ = false;
  LONG volume_ = DSBVOLUME_MAX;
  LONG pan_ = DSBPAN_CENTER;
};

}  // namespace platform::dsound
