/*
 * Supplies the output that pulls sound from a Mixer, either SDL's audio callback or a manual clock
 * that a program advances itself. OpenDriver picks one from the global setting, and the driver
 * renders nothing until Start hands it a mixer. The manual path keeps a list of its mixers so that
 * AdvanceSoundClock can find the newest live one. Counters of unlocks and plays let other code
 * observe, or wait for, activity on the buffers.
 */
#include "dsound_driver.h"

#include <SDL.h>

#include <platform/notices.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace {

// Guards gDriver, gFaults and both mixer references below. The unlock counter has its own mutex,
// so waiting for it does not hold up these settings.
std::mutex gControlMutex;
SoundDriver gDriver = SoundDriver::Sdl;
SoundFaults gFaults;
// Live mixers, newest last (weak: the devices and buffers own them).
std::vector<std::weak_ptr<dsound::Mixer>> gManualMixers;
// Set for every device whichever driver it uses, while the list above has manual mixers only.
std::weak_ptr<dsound::Mixer> gNewestMixer;

std::mutex gUnlockMutex;
std::condition_variable gUnlockChanged;
uint64_t gUnlockCount = 0;
// Atomic instead of locked, because Play increments it while holding the mixer's mutex.
std::atomic<uint64_t> gPlayCount{0};

// Used exactly by the manual driver; for SDL it is a request, and the device may open at another
// rate.
constexpr DWORD kOutputRate = 44100;
// At 44100 Hz, 1024 frames are about 23 ms of sound for each callback.
constexpr uint16_t kSdlFrames = 1024;

class SdlDriver final : public dsound::Driver {
 public:
  ~SdlDriver() override { Close(); }

  // The output SDL_AUDIODRIVER (or SDL's own choice) names; without one that
  // opens (no sound server or card, an unknown driver name) SDL's dummy
  // output, which takes the mix at a real output's pace and plays nothing.
  // False when not even that opens.
  bool Open(DWORD& rate) {
    // SDL would otherwise take Ctrl-C and SIGTERM for an event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::string reason;
    if (OpenOutput(rate, reason)) return true;
    // A failed attempt can leave the audio subsystem running. SDL chooses its audio driver when
    // the subsystem starts, so it must be shut down before the dummy hint can take effect.
    Close();
    // Override priority is needed because an SDL_AUDIODRIVER environment variable would beat an
    // ordinary hint.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string silentReason;
    const bool silent = OpenOutput(rate, silentReason);
    // Undone on success and failure alike, so a later device tries real output again.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!silent) {
      Close();
      std::fprintf(stderr, "platform: DirectSoundCreate8: no audio output: %s; no silent output either: %s\n",
                   reason.c_str(), silentReason.c_str());
      return false;
    }
    Notice("DirectSoundCreate8: no sound output opens (" + reason + "); the sound plays to silence");
    return true;
  }

  void Start(const std::shared_ptr<dsound::Mixer>& mixer) override {
    // SDL opens devices paused. The pointer is set with the callback locked out, and only then is
    // the device started. The pointer does not own the mixer, so the driver must be destroyed
    // before the mixer is.
    SDL_LockAudioDevice(device_);
    mixer_ = mixer.get();
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
  }

 private:
  bool OpenOutput(DWORD& rate, std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      reason = SDL_GetError();
      return false;
    }
    // Recorded straight after the start, so that Close shuts the subsystem down even if opening
    // the device fails below.
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kSdlFrames;
    want.callback = &SdlDriver::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request. SDL converts the sample format and channel count
    // if it must, so Callback can count on interleaved stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      reason = std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + ": " + SDL_GetError();
      return false;
    }
    rate = static_cast<DWORD>(have.freq);
    return true;
  }

  // Each step is guarded and then reset, so a repeated call does nothing; after a failed Open the
  // destructor calls it again. The device has to close before its subsystem.
  void Close() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }

  static void SDLCALL Callback(void* self, Uint8* stream, int len) {
    auto* driver = static_cast<SdlDriver*>(self);
    float* out = reinterpret_cast<float*>(stream);
    // The length is in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames. SDL
    // runs this on its audio thread and expects the whole buffer to be filled, hence zeros when
    // there is no mixer.
    const uint32_t frames = static_cast<uint32_t>(len) / (2 * sizeof(float));
    if (driver->mixer_) {
      driver->mixer_->Render(out, frames);
    } else {
      std::fill(out, out + size_t{frames} * 2, 0.0f);
    }
  }

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  dsound::Mixer* mixer_ = nullptr;
};

// Has no thread or clock of its own: mixing happens only when AdvanceSoundClock is called.
class ManualDriver final : public dsound::Driver {
 public:
  ~ManualDriver() override {
    std::lock_guard<std::mutex> lock(gControlMutex);
    // Used just for comparison, so the reference need not be kept. The sweep also drops entries
    // whose mixer is already gone.
    auto* mine = mixer_.lock().get();
    gManualMixers.erase(std::remove_if(gManualMixers.begin(), gManualMixers.end(),
                                       [&](const std::weak_ptr<dsound::Mixer>& w) {
                                         auto m = w.lock();
                                         return !m || m.get() == mine;
                                       }),
                        gManualMixers.end());
  }

  void Start(const std::shared_ptr<dsound::Mixer>& mixer) override {
    mixer_ = mixer;
    std::lock_guard<std::mutex> lock(gControlMutex);
    gManualMixers.push_back(mixer);
  }

 private:
  std::weak_ptr<dsound::Mixer> mixer_;
};

// Returns an owning pointer, so the mixer survives while the caller renders, after gControlMutex
// has been released.
std::shared_ptr<dsound::Mixer> NewestManualMixer() {
  std::lock_guard<std::mutex> lock(gControlMutex);
  for (auto it = gManualMixers.rbegin(); it != gManualMixers.rend(); ++it) {
    if (auto m = it->lock()) return m;
  }
  return nullptr;
}

}  // namespace

namespace dsound {

// A null driver in the result means that no output could be opened, and DirectSoundCreate8 turns
// that into DSERR_NODRIVER.
OpenedDriver OpenDriver(SoundDriver kind) {
  OpenedDriver opened;
  if (kind == SoundDriver::Manual) {
    opened.driver = std::make_unique<ManualDriver>();
    opened.rate = kOutputRate;
    return opened;
  }
  auto sdl = std::make_unique<SdlDriver>();
  DWORD rate = 0;
  if (!sdl->Open(rate)) return opened;
  opened.driver = std::move(sdl);
  opened.rate = rate;
  return opened;
}

SoundFaults CurrentSoundFaults() {
  std::lock_guard<std::mutex> lock(gControlMutex);
  return gFaults;
}

void RegisterNewestMixer(const std::shared_ptr<Mixer>& mixer) {
  std::lock_guard<std::mutex> lock(gControlMutex);
  gNewestMixer = mixer;
}

void CountUnlock() {
  {
    std::lock_guard<std::mutex> lock(gUnlockMutex);
    ++gUnlockCount;
  }
  // Notifying after the mutex is released lets a woken waiter take it at once.
  gUnlockChanged.notify_all();
}

void CountPlay() { ++gPlayCount; }

}  // namespace dsound

void SetSoundDriver(SoundDriver driver) {
  std::lock_guard<std::mutex> lock(gControlMutex);
  gDriver = driver;
}

SoundDriver GetSoundDriver() {
  std::lock_guard<std::mutex> lock(gControlMutex);
  return gDriver;
}

void SetSoundFaults(const SoundFaults& faults) {
  std::lock_guard<std::mutex> lock(gControlMutex);
  gFaults = faults;
}

// Gives 0 when no device has been created or the newest mixer no longer exists.
DWORD SoundOutputRate() {
  std::lock_guard<std::mutex> lock(gControlMutex);
  auto m = gNewestMixer.lock();
  return m ? m->Rate() : 0;
}

// Mixes in pieces of at most 4096 frames: 10000 frames become 4096, 4096 and 1808. With an output
// pointer, samples go straight to it and it must hold frames * 2 floats. Without one, a scratch
// buffer no larger than one piece is overwritten each time, so a long advance needs little memory.
// False means there is no live manual mixer.
bool AdvanceSoundClock(uint32_t frames, float* out) {
  auto mixer = NewestManualMixer();
  if (!mixer) return false;
  constexpr uint32_t kChunk = 4096;
  std::vector<float> scratch;
  if (!out) scratch.resize(size_t{std::min(frames, kChunk)} * 2);
  while (frames > 0) {
    const uint32_t n = std::min(frames, kChunk);
    mixer->Render(out ? out : scratch.data(), n);
    if (out) out += size_t{n} * 2;
    frames -= n;
  }
  return true;
}

// The result is empty when no manual mixer is alive, and also when 0 frames were asked for.
std::vector<float> MixSoundFrames(uint32_t frames) {
  std::vector<float> out(size_t{frames} * 2);
  if (!AdvanceSoundClock(frames, out.data())) out.clear();
  return out;
}

uint64_t SoundUnlockCount() {
  std::lock_guard<std::mutex> lock(gUnlockMutex);
  return gUnlockCount;
}

uint64_t SoundPlayCount() { return gPlayCount.load(); }

// The target is a running total, not a number of new unlocks, so an unlock that came before the
// wait still counts. To wait for one more, pass an earlier SoundUnlockCount() plus 1. Returns
// false if the time runs out first.
bool WaitForSoundUnlocks(uint64_t target, DWORD milliseconds) {
  std::unique_lock<std::mutex> lock(gUnlockMutex);
  return gUnlockChanged.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                 [&] { return gUnlockCount >= target; });
}

}  // namespace platform
