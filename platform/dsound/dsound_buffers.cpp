/*
 * Implements the DirectSound secondary and primary buffers on top of a software Mixer. A secondary
 * buffer fills in a Voice and registers it with the mixer; its methods then work on that Voice
 * under the mixer's mutex, and samples arrive through the pointers Lock hands out. The primary
 * buffer holds no samples: it derives its size and cursors from the format in the shared
 * DeviceState and the mixer's frame count, and passes its volume on as master gain. When both
 * mutexes are held, the DeviceState's is taken first, because creating a secondary buffer locks
 * the mixer while the device holds its state.
 */
#include "dsound_objects.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::dsound {

namespace {

constexpr GUID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

HRESULT NotSupported(const char* function, const char* what) {
  std::fprintf(stderr, "platform: %s: not supported: %s\n", function, what);
  return DSERR_UNSUPPORTED;
}

// The write cursor runs this far ahead of the play cursor while playing.
DWORD WriteLead(const Voice& v) {
  // A frequency of 0 stands for the format's own rate. The lead is about 10 ms in whole frames:
  // 22050 Hz at 4 bytes a frame gives 220 * 4 = 880 bytes. It is at least one frame, and at most
  // the whole buffer when the buffer is shorter than that.
  const DWORD rate = v.frequency ? v.frequency : v.format.nSamplesPerSec;
  const DWORD lead = std::max<DWORD>(1, rate / 100) * v.blockAlign;
  return std::min(lead, v.frames * v.blockAlign);
}

}  // namespace

// An unsupported tag, channel count, sample size or rate gives DSERR_BADFORMAT; derived fields
// that contradict the others give DSERR_INVALIDPARAM. For 16-bit stereo at 22050 Hz the block
// align must be 2 * 16 / 8 = 4 and the byte rate 88200. A format that passes has a non-zero block
// align, which the SecondaryBuffer constructor divides by.
HRESULT CheckPcmFormat(const WAVEFORMATEX* f) {
  if (!f) return DSERR_INVALIDPARAM;
  if (f->wFormatTag != WAVE_FORMAT_PCM) return DSERR_BADFORMAT;
  if (f->nChannels != 1 && f->nChannels != 2) return DSERR_BADFORMAT;
  if (f->wBitsPerSample != 8 && f->wBitsPerSample != 16) return DSERR_BADFORMAT;
  if (f->nSamplesPerSec < DSBFREQUENCY_MIN || f->nSamplesPerSec > DSBFREQUENCY_MAX) return DSERR_BADFORMAT;
  const DWORD align = f->nChannels * f->wBitsPerSample / 8;
  if (f->nBlockAlign != align || f->nAvgBytesPerSec != align * f->nSamplesPerSec) return DSERR_INVALIDPARAM;
  return DS_OK;
}

// ---- Secondary buffers -------------------------------------------------------------

SecondaryBuffer::SecondaryBuffer(std::shared_ptr<Mixer> mixer, const WAVEFORMATEX& format, DWORD bytes,
                                 DWORD flags, std::shared_ptr<SampleMemory> memory)
    : mixer_(std::move(mixer)) {
  voice_.format = format;
  voice_.format.cbSize = 0;
  voice_.flags = flags;
  voice_.bytes = bytes;
  voice_.blockAlign = format.nBlockAlign;
  // Rounds down to whole frames: 10 bytes at 4 bytes a frame make 2 frames. Cursor arithmetic
  // therefore wraps at frames * blockAlign, while Lock and the offset checks use the full byte
  // count.
  voice_.frames = bytes / format.nBlockAlign;
  if (!memory) {
    // New memory starts as silence of its format.
    memory = std::make_shared<SampleMemory>(bytes, format.wBitsPerSample == 8 ? 0x80 : 0x00);
  }
  voice_.memory = std::move(memory);
  // The voice is registered last, once it is filled in, since the mixer may use it as soon as the
  // mutex is free. The mixer gets the address of a member, so this object must stay where it is
  // until the destructor unregisters it.
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  mixer_->AddLocked(&voice_);
}

// The destructor body runs before the members are destroyed, so the voice leaves the mixer while
// it and its sample memory still exist.
SecondaryBuffer::~SecondaryBuffer() {
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  mixer_->RemoveLocked(&voice_);
}

// Makes a buffer that shares this one's sample memory, so data written through either is heard in
// both. Volume, pan and frequency are carried over; the play position, the playing state and the
// notifications are not.
SecondaryBuffer* SecondaryBuffer::Duplicate() {
  std::shared_ptr<SampleMemory> memory;
  WAVEFORMATEX format;
  DWORD bytes, flags;
  LONG volume, pan;
  DWORD frequency;
  {
    std::lock_guard<std::mutex> lock(mixer_->Mutex());
    memory = voice_.memory;
    format = voice_.format;
    bytes = voice_.bytes;
    flags = voice_.flags;
    volume = voice_.volume;
    pan = voice_.pan;
    frequency = voice_.frequency;
  }
  // The constructor locks the mixer's mutex itself, so the settings were copied out in a scope
  // that has already released it; holding it here would deadlock. The new voice is registered by
  // the time the constructor returns, hence the second lock for the changes below.
  auto* copy = new SecondaryBuffer(mixer_, format, bytes, flags, std::move(memory));
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  copy->voice_.volume = volume;
  copy->voice_.pan = pan;
  copy->voice_.frequency = frequency;
  copy->voice_.UpdateGains();
  return copy;
}

HRESULT SecondaryBuffer::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The object has two COM bases at different addresses, so each answer needs its own cast.
  // IUnknown goes through the buffer interface in every case, which keeps the object's identity
  // pointer the same. The notify interface exists only for buffers created with
  // DSBCAPS_CTRLPOSITIONNOTIFY.
  if (iid == IID_IDirectSoundBuffer || iid == IID_IDirectSoundBuffer8 || iid == kIidUnknown) {
    *out = static_cast<IDirectSoundBuffer8*>(this);
  } else if (iid == IID_IDirectSoundNotify && (voice_.flags & DSBCAPS_CTRLPOSITIONNOTIFY)) {
    *out = static_cast<IDirectSoundNotify*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG SecondaryBuffer::AddRef() { return ++refs_; }

ULONG SecondaryBuffer::Release() {
  // The count is kept in a local because the object may be gone by the time it is returned.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT SecondaryBuffer::GetCaps(LPDSBCAPS caps) {
  if (!caps || caps->dwSize != sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
  // Whatever placement was asked for, the buffer reports software mixing, and the
  // deferred-placement flag is dropped because the placement is already settled.
  caps->dwFlags = (voice_.flags & ~DSBCAPS_LOCDEFER) | DSBCAPS_LOCSOFTWARE;
  caps->dwBufferBytes = voice_.bytes;
  caps->dwUnlockTransferRate = 0;
  caps->dwPlayCpuOverhead = 0;
  return DS_OK;
}

HRESULT SecondaryBuffer::GetCurrentPosition(LPDWORD play, LPDWORD write) {
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  const DWORD cursor = voice_.PlayCursorBytes();
  if (play) *play = cursor;
  if (write) {
    // The write cursor wraps at the last whole frame. With 8000 bytes, a play cursor of 7000 and a
    // lead of 1764 it is 8764 % 8000 = 764. In a stopped buffer both cursors are equal.
    const DWORD size = voice_.frames * voice_.blockAlign;
    *write = voice_.playing ? (cursor + WriteLead(voice_)) % size : cursor;
  }
  return DS_OK;
}

HRESULT SecondaryBuffer::GetFormat(LPWAVEFORMATEX format, DWORD allocated, LPDWORD written) {
  if (!format) {
    // A null format is a size query and needs somewhere to put the answer. The stored format has
    // cbSize 0, so the fixed structure is all there is to copy.
    if (!written) return DSERR_INVALIDPARAM;
    *written = sizeof(WAVEFORMATEX);
    return DS_OK;
  }
  if (allocated < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
  std::memcpy(format, &voice_.format, sizeof(WAVEFORMATEX));
  if (written) *written = sizeof(WAVEFORMATEX);
  return DS_OK;
}

HRESULT SecondaryBuffer::GetVolume(LPLONG volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  if (!(voice_.flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  *volume = voice_.volume;
  return DS_OK;
}

HRESULT SecondaryBuffer::GetPan(LPLONG pan) {
  if (!pan) return DSERR_INVALIDPARAM;
  if (!(voice_.flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  *pan = voice_.pan;
  return DS_OK;
}

// A stored 0 means the original rate and is reported as the format's rate, so the caller sees a
// real number of hertz.
HRESULT SecondaryBuffer::GetFrequency(LPDWORD frequency) {
  if (!frequency) return DSERR_INVALIDPARAM;
  if (!(voice_.flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  *frequency = voice_.frequency ? voice_.frequency : voice_.format.nSamplesPerSec;
  return DS_OK;
}

HRESULT SecondaryBuffer::GetStatus(LPDWORD status) {
  if (!status) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  DWORD s = 0;
  // Looping is reported only while playing, even if the flag from the last Play is still set.
  if (voice_.playing) s |= DSBSTATUS_PLAYING | (voice_.looping ? DSBSTATUS_LOOPING : 0);
  *status = s;
  return DS_OK;
}

HRESULT SecondaryBuffer::Initialize(IDirectSound*, LPCDSBUFFERDESC) { return DSERR_ALREADYINITIALIZED; }

// Tests that a region lies wholly inside the sample memory. The length is compared with the bytes
// left after p, not added to p, so a huge length cannot wrap round. A zero-length region at the
// very end passes.
bool SecondaryBuffer::InMemory(const void* p, DWORD bytes) const {
  const auto* base = voice_.memory->data();
  const auto* q = static_cast<const uint8_t*>(p);
  return q >= base && q <= base + voice_.bytes && bytes <= static_cast<DWORD>(base + voice_.bytes - q);
}

HRESULT SecondaryBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2,
                              LPDWORD bytes2, DWORD flags) {
  if (!audio1 || !bytes1) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  const DWORD size = voice_.bytes;
  // The caller's offset is ignored here and replaced by the write cursor, computed as in
  // GetCurrentPosition. The entire-buffer test comes after this one, so its offset of 0 wins when
  // both flags are set.
  if (flags & DSBLOCK_FROMWRITECURSOR) {
    const DWORD cursor = voice_.PlayCursorBytes();
    offset = voice_.playing ? (cursor + WriteLead(voice_)) % (voice_.frames * voice_.blockAlign) : cursor;
  }
  if (flags & DSBLOCK_ENTIREBUFFER) {
    // The whole buffer as one region, whatever offset and size were given.
    offset = 0;
    bytes = size;
  }
  if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
  uint8_t* base = voice_.memory->data();
  // A region that runs past the end is split in two. With 1000 bytes, offset 900 and length 300,
  // the first part is 100 bytes at 900 and the second 200 bytes at the start of the memory.
  const DWORD first = std::min(bytes, size - offset);
  const DWORD second = bytes - first;
  // A wrapped region needs both second-part outputs; without them the call fails before any output
  // is written, so the caller cannot miss the part at the start.
  if (second > 0 && (!audio2 || !bytes2)) return DSERR_INVALIDPARAM;
  *audio1 = base + offset;
  *bytes1 = first;
  if (audio2) *audio2 = second ? base : nullptr;
  if (bytes2) *bytes2 = second;
  return DS_OK;
}

// Accepts any regions inside the sample memory; they are not matched against an earlier Lock. With
// a null second pointer its length is ignored.
HRESULT SecondaryBuffer::Unlock(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) {
  {
    // Taking the mixer's lock orders the caller's writes before the next mix.
    std::lock_guard<std::mutex> lock(mixer_->Mutex());
    if (!audio1 || !InMemory(audio1, bytes1)) return DSERR_INVALIDPARAM;
    if (audio2 && !InMemory(audio2, bytes2)) return DSERR_INVALIDPARAM;
  }
  // Counted after the mixer's mutex is released, since this takes another mutex and wakes waiting
  // threads. A rejected call is not counted.
  CountUnlock();
  return DS_OK;
}

// Starts or resumes from the current position, which is left alone. On a buffer that is already
// playing, the call just changes whether it loops. The priority argument is ignored.
HRESULT SecondaryBuffer::Play(DWORD reserved1, DWORD, DWORD flags) {
  if (reserved1 != 0) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  voice_.playing = true;
  voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
  CountPlay();
  return DS_OK;
}

HRESULT SecondaryBuffer::SetCurrentPosition(DWORD position) {
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  if (position >= voice_.bytes) return DSERR_INVALIDPARAM;
  // Any byte inside a frame selects that frame: byte 10 at 4 bytes a frame is frame 2. The clamp
  // covers leftover bytes after the last whole frame: in a 10-byte buffer, byte 9 gives 2 and is
  // pulled back to 1. The position holds the frame in its upper 32 bits, so the fraction starts at
  // zero.
  const DWORD frame = std::min(position / voice_.blockAlign, voice_.frames - 1);
  voice_.position = uint64_t{frame} << 32;
  voice_.entryPending = true;
  return DS_OK;
}

// A secondary buffer keeps the format it was created with; its frame count and block align depend
// on it.
HRESULT SecondaryBuffer::SetFormat(LPCWAVEFORMATEX) { return DSERR_INVALIDCALL; }

HRESULT SecondaryBuffer::SetVolume(LONG volume) {
  if (!(voice_.flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  // The volume and the gains derived from it change under one lock, so nobody holding the mutex
  // sees a new volume with old gains. SetPan works the same way.
  voice_.volume = volume;
  voice_.UpdateGains();
  return DS_OK;
}

HRESULT SecondaryBuffer::SetPan(LONG pan) {
  if (!(voice_.flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  voice_.pan = pan;
  voice_.UpdateGains();
  return DS_OK;
}

HRESULT SecondaryBuffer::SetFrequency(DWORD frequency) {
  if (!(voice_.flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  // DSBFREQUENCY_ORIGINAL is 0, below the legal minimum, so it needs its own exception. It is
  // stored as it is and resolved to the format's rate when read.
  if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)) {
    return DSERR_INVALIDPARAM;
  }
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  voice_.frequency = frequency;
  return DS_OK;
}

HRESULT SecondaryBuffer::Stop() {
  // Stopping can fire notification events. They are collected under the lock and signalled after
  // it, so a thread they wake does not run straight into a mutex still held here.
  std::vector<HANDLE> fired;
  {
    std::lock_guard<std::mutex> lock(mixer_->Mutex());
    voice_.StopLocked(fired);
  }
  SignalEvents(fired);
  return DS_OK;
}

// Samples live in ordinary process memory and no method here reports a lost buffer, so there is
// nothing to restore.
HRESULT SecondaryBuffer::Restore() { return DS_OK; }

HRESULT SecondaryBuffer::SetFX(DWORD, LPDSEFFECTDESC, LPDWORD) {
  return NotSupported("IDirectSoundBuffer8::SetFX", "sound effects");
}

HRESULT SecondaryBuffer::AcquireResources(DWORD, DWORD, LPDWORD) {
  return NotSupported("IDirectSoundBuffer8::AcquireResources", "deferred buffers");
}

HRESULT SecondaryBuffer::GetObjectInPath(REFGUID, DWORD, REFGUID, LPVOID* out) {
  if (out) *out = nullptr;
  return NotSupported("IDirectSoundBuffer8::GetObjectInPath", "sound effects");
}

HRESULT SecondaryBuffer::SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) {
  if (count > 0 && !positions) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  if (voice_.playing) return DSERR_INVALIDCALL;
  // Each offset is checked before the list is replaced, so a bad entry leaves the old
  // notifications in place. DSBPN_OFFSETSTOP is a marker, not an offset, and is exempt from the
  // range check. A count of 0 clears the list.
  for (DWORD i = 0; i < count; ++i) {
    if (positions[i].dwOffset != DSBPN_OFFSETSTOP && positions[i].dwOffset >= voice_.bytes) {
      return DSERR_INVALIDPARAM;
    }
  }
  voice_.notifications.assign(positions, positions + count);
  return DS_OK;
}

// ---- The primary buffer ----------------------------------------------------------------

PrimaryBuffer::PrimaryBuffer(std::shared_ptr<DeviceState> state, DWORD flags)
    : state_(std::move(state)), flags_(flags) {}

// Clears the shared pointer only if it still names this object. Between the last Release and this
// lock, CreateSoundBuffer may have found the count at zero and installed a new primary buffer.
PrimaryBuffer::~PrimaryBuffer() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (state_->primary == this) state_->primary = nullptr;
}

// Takes a reference unless the count has already reached zero, when deletion has begun and cannot
// be undone. A failed exchange reloads n, so the loop rechecks for zero each time. The caller must
// hold the state's mutex, which the destructor also needs, so the memory stays valid during the
// call.
bool PrimaryBuffer::AddRefIfAlive() {
  ULONG n = refs_.load();
  while (n != 0) {
    if (refs_.compare_exchange_weak(n, n + 1)) return true;
  }
  return false;
}

HRESULT PrimaryBuffer::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IDirectSoundBuffer && iid != kIidUnknown) return E_NOINTERFACE;
  *out = static_cast<IDirectSoundBuffer*>(this);
  AddRef();
  return S_OK;
}

ULONG PrimaryBuffer::AddRef() { return ++refs_; }

ULONG PrimaryBuffer::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

// About a tenth of a second, rounded down to whole frames: 16-bit stereo at 11025 Hz gives 44100 /
// 10 = 4410, then 4408 bytes. The result is at least one frame because it is used as a divisor.
// The caller holds the state's mutex.
DWORD PrimaryBuffer::SizeLocked() const {
  const WAVEFORMATEX& f = state_->primaryFormat;
  return std::max<DWORD>(f.nBlockAlign, f.nAvgBytesPerSec / 10 / f.nBlockAlign * f.nBlockAlign);
}

HRESULT PrimaryBuffer::GetCaps(LPDSBCAPS caps) {
  if (!caps || caps->dwSize != sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(state_->mutex);
  caps->dwFlags = flags_ | DSBCAPS_LOCSOFTWARE;
  caps->dwBufferBytes = SizeLocked();
  caps->dwUnlockTransferRate = 0;
  caps->dwPlayCpuOverhead = 0;
  return DS_OK;
}

HRESULT PrimaryBuffer::GetCurrentPosition(LPDWORD play, LPDWORD write) {
  uint64_t mixed;
  {
    // The two mutexes are taken one after the other. Holding the mixer's while waiting for the
    // state's could deadlock with CreateSoundBuffer, which nests them the other way.
    std::lock_guard<std::mutex> lock(state_->mixer->Mutex());
    mixed = state_->mixer->FramesMixedLocked();
  }
  std::lock_guard<std::mutex> lock(state_->mutex);
  const WAVEFORMATEX& f = state_->primaryFormat;
  // Converts the mixer's frames to the primary format's rate. 5000 frames mixed at 44100 Hz are
  // 2500 at 22050 Hz; at 2 bytes a frame and a size of 4410 the play cursor is 5000 % 4410 = 590,
  // and the write cursor is 440 further on at 1030. The cursors follow the mixer's clock, not
  // playing_.
  const uint64_t frames = mixed * f.nSamplesPerSec / state_->mixer->Rate();
  const DWORD size = SizeLocked();
  const DWORD cursor = static_cast<DWORD>(frames * f.nBlockAlign % size);
  if (play) *play = cursor;
  if (write) *write = (cursor + f.nBlockAlign * std::max<DWORD>(1, f.nSamplesPerSec / 100)) % size;
  return DS_OK;
}

HRESULT PrimaryBuffer::GetFormat(LPWAVEFORMATEX format, DWORD allocated, LPDWORD written) {
  if (!format) {
    if (!written) return DSERR_INVALIDPARAM;
    *written = sizeof(WAVEFORMATEX);
    return DS_OK;
  }
  if (allocated < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(state_->mutex);
  std::memcpy(format, &state_->primaryFormat, sizeof(WAVEFORMATEX));
  if (written) *written = sizeof(WAVEFORMATEX);
  return DS_OK;
}

HRESULT PrimaryBuffer::GetVolume(LPLONG volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard<std::mutex> lock(state_->mutex);
  *volume = volume_;
  return DS_OK;
}

HRESULT PrimaryBuffer::GetPan(LPLONG pan) {
  if (!pan) return DSERR_INVALIDPARAM;
  if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard<std::mutex> lock(state_->mutex);
  *pan = pan_;
  return DS_OK;
}

HRESULT PrimaryBuffer::GetFrequency(LPDWORD) { return DSERR_CONTROLUNAVAIL; }

HRESULT PrimaryBuffer::GetStatus(LPDWORD status) {
  if (!status) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(state_->mutex);
  *status = playing_ ? (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING) : 0;
  return DS_OK;
}

HRESULT PrimaryBuffer::Initialize(IDirectSound*, LPCDSBUFFERDESC) { return DSERR_ALREADYINITIALIZED; }

// Direct writing has no cooperative level that allows it here, since SetCooperativeLevel refuses
// DSSCL_WRITEPRIMARY.
HRESULT PrimaryBuffer::Lock(DWORD, DWORD, LPVOID* audio1, LPDWORD, LPVOID*, LPDWORD, DWORD) {
  if (audio1) *audio1 = nullptr;
  std::fprintf(stderr, "platform: IDirectSoundBuffer::Lock: not supported: writing the primary buffer\n");
  return DSERR_PRIOLEVELNEEDED;
}

HRESULT PrimaryBuffer::Unlock(LPVOID, DWORD, LPVOID, DWORD) { return DSERR_INVALIDCALL; }

HRESULT PrimaryBuffer::Play(DWORD reserved1, DWORD, DWORD flags) {
  // The primary buffer only ever plays looping.
  if (reserved1 != 0 || !(flags & DSBPLAY_LOOPING)) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(state_->mutex);
  // The flag feeds GetStatus and nothing is told to the mixer, so secondary buffers sound whether
  // or not the primary one was started.
  playing_ = true;
  return DS_OK;
}

HRESULT PrimaryBuffer::Stop() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  playing_ = false;
  return DS_OK;
}

HRESULT PrimaryBuffer::SetCurrentPosition(DWORD) { return DSERR_INVALIDCALL; }

HRESULT PrimaryBuffer::SetFormat(LPCWAVEFORMATEX format) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // The level is tested before the pointer, so a caller without priority gets
  // DSERR_PRIOLEVELNEEDED even for a null format.
  if (state_->level < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
  if (!format) return DSERR_INVALIDPARAM;
  if (state_->faults.refusePrimaryFormat) return DSERR_BADFORMAT;
  if (format->wFormatTag != WAVE_FORMAT_PCM || (format->nChannels != 1 && format->nChannels != 2) ||
      (format->wBitsPerSample != 8 && format->wBitsPerSample != 16) ||
      format->nSamplesPerSec < DSBFREQUENCY_MIN || format->nSamplesPerSec > DSBFREQUENCY_MAX) {
    return DSERR_BADFORMAT;
  }
  // The mixer keeps its output rate; the format is what the buffer reports.
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = format->nChannels;
  f.nSamplesPerSec = format->nSamplesPerSec;
  f.wBitsPerSample = format->wBitsPerSample;
  // Block align and byte rate are computed here, not taken from the caller: 16-bit stereo at 44100
  // Hz gives 4 and 176400. Wrong values in those fields are therefore ignored, while
  // CheckPcmFormat rejects them for secondary buffers.
  f.nBlockAlign = static_cast<WORD>(f.nChannels * f.wBitsPerSample / 8);
  f.nAvgBytesPerSec = f.nBlockAlign * f.nSamplesPerSec;
  state_->primaryFormat = f;
  return DS_OK;
}

HRESULT PrimaryBuffer::SetVolume(LONG volume) {
  if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  {
    // This inner scope drops the state's mutex before the mixer's is taken, so the two are not
    // nested here.
    std::lock_guard<std::mutex> lock(state_->mutex);
    volume_ = volume;
  }
  std::lock_guard<std::mutex> lock(state_->mixer->Mutex());
  state_->mixer->SetMasterGainLocked(GainOfAttenuation(volume));
  return DS_OK;
}

HRESULT PrimaryBuffer::SetPan(LONG pan) {
  if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(state_->mutex);
  // Kept so that GetPan returns what was set.
  pan_ = pan;
  std::fprintf(stderr, "platform: IDirectSoundBuffer::SetPan: not supported: pan of the primary buffer is kept, not applied\n");
  return DS_OK;
}

HRESULT PrimaryBuffer::SetFrequency(DWORD) { return DSERR_CONTROLUNAVAIL; }

HRESULT PrimaryBuffer::Restore() { return DS_OK; }

}  // namespace platform::dsound
