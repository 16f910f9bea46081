// The sound side of the game in a test: the sound device on the manual mixing
// clock, a started thread observer registered with it (which notes every fade
// handed to it), and the game's sound files in a mounted archive. Header only;
// the including target links the sound layer and the writers.
#pragma once

#include <dsound.h>
#include <platform/dsound_testing.h>
#include <windows.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Thread/vornThreadObserver.h"
#include "Utility/vornCRFileSystem.h"
#include "Utility/vornFileSystemManager.h"
#include "dx/dx8_sound/vornDSound8.h"
#include "dx/dx8_sound/vornSoundThreadFader8.h"
#include "formats/crfs_writer.h"
#include "formats/ogg_vorbis_writer.h"
#include "formats/sound_table_writer.h"
#include "formats/wav_writer.h"
#include "support/temp_dir.h"

namespace vorn_test {

using SoundFiles = std::vector<std::pair<std::string, vorn_tools::Bytes>>;

// A fade as the observer received it.
struct ObservedFade {
  int32_t steps;
  DWORD period;
  int32_t endVolume;
};

class FadeNotingObserver : public vornSDK::Thread::CThreadObserver {
 public:
  FadeNotingObserver() : CThreadObserver(10000) {}
  // Its thread calls this class's overrides: it ends before they go.
  ~FadeNotingObserver() override { TerminateAndWait(GetTerminateTimeout()); }

  std::vector<ObservedFade> Fades() {
    std::lock_guard<std::mutex> guard(mutex);
    return fades;
  }

 protected:
  bool AddNew(const vornSDK::Thread::ObservedThread& thread) override {
    if (auto* fader = dynamic_cast<vornSDK::Sound::CSoundThreadFader8*>(thread.get())) {
      std::lock_guard<std::mutex> guard(mutex);
      fades.push_back({fader->GetStepCount(), fader->GetPeriod(), fader->GetEndVolume()});
    }
    return CThreadObserver::AddNew(thread);
  }

 private:
  std::mutex mutex;
  std::vector<ObservedFade> fades;
};

// A mono 16-bit WAV of `frames` samples of one level.
inline vorn_tools::Bytes FlatWave(uint32_t frames, int16_t level = 1000) {
  return vorn_tools::MakePcmWave(1, 22050, 16, vorn_tools::Pcm16Bytes(std::vector<int16_t>(frames, level)));
}

// A sound-effect bank: one short flat WAV "se<id>.wav" per id and the table
// "se.tbl" that names them.
inline SoundFiles EffectBankFiles(const std::vector<uint32_t>& ids) {
  SoundFiles files;
  std::vector<vorn_tools::SoundTableRow> rows;
  for (uint32_t id : ids) {
    const std::string name = "se" + std::to_string(id);
    rows.push_back({id, name});
    files.push_back({name + ".wav", FlatWave(64)});
  }
  files.push_back({"se.tbl", vorn_tools::MakeSoundTable(rows)});
  return files;
}

// A short Ogg Vorbis tone.
inline vorn_tools::Bytes ShortOgg(uint32_t frames = 4410) {
  std::vector<int16_t> samples(frames);
  for (uint32_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>((i % 50) * 200 - 5000);
  return vorn_tools::EncodeOggVorbis(1, 22050, samples);
}

class SoundWorld {
 public:
  SoundWorld() {
    platform::SetSoundFaults({});
    platform::SetSoundDriver(platform::SoundDriver::Manual);
    started = Device().Initialize(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5678)), DSBCAPS_GLOBALFOCUS);
    observer = new FadeNotingObserver;
    vornSDK::VTL::smart_ptr<vornSDK::Thread::CThread> shared(observer);
    observer->Start(0, 0);
    observerId = observer->GetThreadId();
    Device().AddThread(vornSDK::VTL::synchronized_ptr<vornSDK::Thread::CThread>(shared));
  }
  ~SoundWorld() {
    // Drops the observer (which ends its faders) and the device.
    Device().Terminate();
    platform::SetSoundDriver(platform::SoundDriver::Sdl);
  }
  SoundWorld(const SoundWorld&) = delete;
  SoundWorld& operator=(const SoundWorld&) = delete;

  static vornSDK::Sound::CDSound8& Device() { return vornSDK::Sound::CDSound8::GetInstance(); }
  bool Started() const { return started; }
  uint32_t ObserverId() const { return observerId; }
  FadeNotingObserver& Observer() { return *observer; }

  // The files as the one archive of the sound device's file systems.
  bool Mount(const SoundFiles& files) {
    using namespace vornSDK;
    vorn_tools::CrfsWriter writer;
    for (const auto& [name, bytes] : files) writer.AddFile(name, bytes, vorn_tools::kCrfsStored);
    const vorn_tools::Bytes image = writer.Build();
    const auto path = dir.WriteFile("sound" + std::to_string(++mounts) + ".cr", std::string(image.begin(), image.end()));
    VTL::smart_ptr<Utility::CRFileSystem> archive(new Utility::CRFileSystem);
    if (!archive->Open(path.string())) return false;
    VTL::smart_ptr<Utility::CFileSystemManager> manager(new Utility::CFileSystemManager);
    manager->AddFileSystem(archive);
    return Device().SetFileSystem(manager);
  }

 private:
  TempDir dir;
  int mounts = 0;
  bool started = false;
  FadeNotingObserver* observer = nullptr;
  uint32_t observerId = 0;
};

}  // namespace vorn_test
