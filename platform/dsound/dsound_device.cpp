/*
 * Creates the DirectSound device and, through it, the sound buffers. DirectSoundCreate8 opens an
 * output driver, builds a Mixer at the rate that driver settled on, starts the driver on it and
 * wraps both in a Device. The caller must then set a cooperative level before CreateSoundBuffer
 * accepts anything. Settings shared with the primary buffer sit in a DeviceState under its mutex;
 * buffers hold shared references to that state or to the mixer, so they can outlive the device.
 */
#include "dsound_objects.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace platform::dsound {

namespace {

constexpr GUID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class Device final : public IDirectSound8 {
 public:
  Device(std::unique_ptr<Driver> driver, std::shared_ptr<DeviceState> state)
      : driver_(std::move(driver)), state_(std::move(state)) {}

  // Left to themselves, members are destroyed in reverse order, so state_ and perhaps the last
  // reference to the mixer would go before driver_. The SDL driver's callback uses a plain pointer
  // to the mixer, so it has to be stopped first.
  ~Device() {
    // The driver goes first so that no mix runs while the rest is torn down.
    driver_.reset();
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IDirectSound && iid != IID_IDirectSound8 && iid != kIidUnknown) return E_NOINTERFACE;
    *out = static_cast<IDirectSound8*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // Holds the state's mutex throughout, so two threads cannot both create a primary buffer. The
  // output pointer is cleared before the other checks, so a failed call leaves it null.
  HRESULT STDMETHODCALLTYPE CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer,
                                              LPUNKNOWN outer) override {
    if (!buffer) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    // Both the current and the older, shorter descriptor are accepted; the code below reads just
    // the fields they share.
    if (!desc || (desc->dwSize != sizeof(DSBUFFERDESC) && desc->dwSize != sizeof(DSBUFFERDESC1))) {
      return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->level == 0) return DSERR_PRIOLEVELNEEDED;
    const DWORD flags = desc->dwFlags;
    if (flags & DSBCAPS_PRIMARYBUFFER) {
      // The primary buffer's size and format come from the device state, so a caller may not
      // supply either.
      if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
      // The device has one primary buffer at a time, and a second request gets the same object
      // with its original flags. A plain AddRef would not do: the count may already be zero, with
      // the destructor waiting for the mutex held here. In that case a new buffer replaces it.
      if (state_->primary && state_->primary->AddRefIfAlive()) {
        *buffer = state_->primary;
        return DS_OK;
      }
      auto* primary = new PrimaryBuffer(state_, flags);
      state_->primary = primary;
      *buffer = primary;
      return DS_OK;
    }
    if (flags & (DSBCAPS_CTRL3D | DSBCAPS_CTRLFX | DSBCAPS_LOCHARDWARE)) {
      std::fprintf(stderr, "platform: IDirectSound8::CreateSoundBuffer: not supported: %s\n",
                   (flags & DSBCAPS_CTRL3D)  ? "3D buffers"
                   : (flags & DSBCAPS_CTRLFX) ? "sound effects"
                                              : "hardware buffers");
      return DSERR_CONTROLUNAVAIL;
    }
    if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    if (HRESULT hr = CheckPcmFormat(desc->lpwfxFormat); FAILED(hr)) return hr;
    // At least one whole frame must fit. SecondaryBuffer relies on this when it computes frames -
    // 1 and takes cursors modulo the buffer's size.
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX ||
        desc->dwBufferBytes < desc->lpwfxFormat->nBlockAlign) {
      return DSERR_INVALIDPARAM;
    }
    if (state_->faults.refuseBuffers) return DSERR_OUTOFMEMORY;
    WAVEFORMATEX format;
    std::memcpy(&format, desc->lpwfxFormat, sizeof(format));
    *buffer = new SecondaryBuffer(state_->mixer, format, desc->dwBufferBytes, flags, nullptr);
    return DS_OK;
  }

  HRESULT STDMETHODCALLTYPE GetCaps(LPDSCAPS caps) override {
    if (!caps || caps->dwSize != sizeof(DSCAPS)) return DSERR_INVALIDPARAM;
    // Fields not set below stay zero, among them the counts of hardware buffers and hardware
    // memory, as mixing is done in software.
    std::memset(caps, 0, sizeof(DSCAPS));
    caps->dwSize = sizeof(DSCAPS);
    caps->dwFlags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY8BIT | DSCAPS_PRIMARY16BIT |
                    DSCAPS_CONTINUOUSRATE | DSCAPS_SECONDARYMONO | DSCAPS_SECONDARYSTEREO |
                    DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT;
    caps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
    caps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
    caps->dwPrimaryBuffers = 1;
    return DS_OK;
  }

  HRESULT STDMETHODCALLTYPE DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original,
                                                 LPDIRECTSOUNDBUFFER* duplicate) override {
    if (!duplicate) return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    // The cast also yields null for a null argument. The copy joins the mixer of its source, and
    // Duplicate does its own locking, so the state's mutex is not needed.
    auto* source = dynamic_cast<SecondaryBuffer*>(original);
    if (!source) return DSERR_INVALIDPARAM;  // the primary buffer or a stranger
    *duplicate = static_cast<IDirectSoundBuffer8*>(source->Duplicate());
    return DS_OK;
  }

  HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD level) override {
    // The levels are ordered numbers, from normal through priority and exclusive to write-primary,
    // which is why a range test works here and >= DSSCL_PRIORITY below also covers exclusive. A
    // refused request leaves the previous level in force.
    if (!window || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (level == DSSCL_WRITEPRIMARY) {
      std::fprintf(stderr, "platform: IDirectSound8::SetCooperativeLevel: not supported: writing the primary buffer\n");
      return DSERR_UNSUPPORTED;
    }
    if (level >= DSSCL_PRIORITY && state_->faults.refusePriority) return DSERR_ALLOCATED;
    state_->level = level;
    state_->window = window;
    return DS_OK;
  }

  HRESULT STDMETHODCALLTYPE Compact() override {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // There is no sound memory to compact, so the call only checks the level.
    return state_->level >= DSSCL_PRIORITY ? DS_OK : DSERR_PRIOLEVELNEEDED;
  }

  HRESULT STDMETHODCALLTYPE GetSpeakerConfig(LPDWORD config) override {
    if (!config) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(state_->mutex);
    *config = speakers_;
    return DS_OK;
  }

  HRESULT STDMETHODCALLTYPE SetSpeakerConfig(DWORD config) override {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Stored for GetSpeakerConfig to return; the mix is not changed by it.
    speakers_ = config;
    return DS_OK;
  }

  HRESULT STDMETHODCALLTYPE Initialize(LPCGUID) override { return DSERR_ALREADYINITIALIZED; }

  HRESULT STDMETHODCALLTYPE VerifyCertification(LPDWORD certified) override {
    if (!certified) return DSERR_INVALIDPARAM;
    *certified = DS_UNCERTIFIED;
    return DS_OK;
  }

 private:
  std::atomic<ULONG> refs_{1};
  std::unique_ptr<Driver> driver_;
  // Shared with the primary buffer, which needs the format, the level and the mutex even after the
  // device is released.
  std::shared_ptr<DeviceState> state_;
  DWORD speakers_ = DSSPEAKER_STEREO;  // under state_->mutex
};

}  // namespace

}  // namespace platform::dsound

HRESULT WINAPI DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* out, LPUNKNOWN outer) {
  using namespace platform::dsound;
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  // A null device means the default one. The two default-playback ids are accepted as aliases, and
  // any other id has no driver.
  if (device && *device != DSDEVID_DefaultPlayback && *device != DSDEVID_DefaultVoicePlayback) {
    return DSERR_NODRIVER;
  }
  auto state = std::make_shared<DeviceState>();
  // The fault settings are copied once per device, so later changes to them affect devices created
  // afterwards, not this one.
  state->faults = CurrentSoundFaults();
  if (state->faults.refuseDevice) return DSERR_NODRIVER;
  // The driver is opened before the mixer exists because the output may not run at the requested
  // rate, and the mixer is built for the rate actually obtained.
  OpenedDriver opened = OpenDriver(platform::GetSoundDriver());
  if (!opened.driver) return DSERR_NODRIVER;
  // The primary buffer reports this format until SetFormat changes it.
  WAVEFORMATEX& f = state->primaryFormat;
  // The fields must agree with each other: 2 channels of 8 bits make 2 bytes a frame, and 2 *
  // 22050 = 44100 bytes a second. This rate is independent of the mixer's.
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = 2;
  f.nSamplesPerSec = 22050;
  f.wBitsPerSample = 8;
  f.nBlockAlign = 2;
  f.nAvgBytesPerSec = 44100;
  state->mixer = std::make_shared<Mixer>(opened.rate);
  opened.driver->Start(state->mixer);
  RegisterNewestMixer(state->mixer);
  *out = new Device(std::move(opened.driver), std::move(state));
  return DS_OK;
}
