// Mixing cost: 32 voices of mixed formats and rates, 10 s of audio per
// iteration on the manual clock. "cpu_percent" is the CPU time one second of
// audio takes, as a share of one core (goal: at most 1).
#include <benchmark/benchmark.h>
#include <dsound.h>
#include <platform/dsound_testing.h>
#include <windows.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The derived fields must agree with the format: 16-bit stereo at 22050 Hz gives blocks of 2 * 16
// / 8 = 4 bytes and 88200 bytes a second.
WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = f.nBlockAlign * rate;
  return f;
}

void BM_Mix32Voices10Seconds(benchmark::State& state) {
  // Chosen before the device is created, so that the mixing runs on the manual clock.
  platform::SetSoundDriver(platform::SoundDriver::Manual);
  IDirectSound8* device = nullptr;
  if (DirectSoundCreate8(nullptr, &device, nullptr) != DS_OK) {
    state.SkipWithError("no device");
    return;
  }
  device->SetCooperativeLevel(reinterpret_cast<HWND>(uintptr_t{1}), DSSCL_PRIORITY);
  const DWORD rates[] = {11025, 22050, 44100};
  std::vector<IDirectSoundBuffer*> voices;
  for (int i = 0; i < 32; ++i) {
    // The three cycles together repeat every 12 voices, which covers each pairing of channels,
    // rate and sample size. Voice 7, for one, is 8-bit stereo at 22050 Hz.
    WAVEFORMATEX f = Pcm(static_cast<WORD>(1 + i % 2), rates[i % 3], static_cast<WORD>(i % 4 < 2 ? 16 : 8));
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    // DirectSound refuses SetVolume and SetPan on a buffer made without these flags.
    desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
    desc.dwBufferBytes = f.nAvgBytesPerSec;  // one second, looping
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    device->CreateSoundBuffer(&desc, &b, nullptr);
    void *p1, *p2;
    DWORD n1, n2;
    // Locking the whole buffer from offset 0 does not wrap, so the second region stays unused and
    // Unlock gets null for it.
    b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER);
    auto* bytes = static_cast<uint8_t*>(p1);
    for (DWORD k = 0; k < n1; ++k) bytes[k] = static_cast<uint8_t>(k * 7 + i);
    b->Unlock(p1, n1, nullptr, 0);
    // In hundredths of a decibel: voice 0 plays at full volume, voice 31 at -31 dB. The pan runs
    // from -9000 to 9600, inside the limits of 10000 either way.
    b->SetVolume(-100 * i);
    b->SetPan(i * 600 - 9000);
    b->Play(0, 0, DSBPLAY_LOOPING);
    voices.push_back(b);
  }
  const DWORD rate = platform::SoundOutputRate();
  std::vector<float> out(size_t{1024} * 2);
  for (auto _ : state) {
    // Whole blocks of 1024 frames, rounded up: at 44100 Hz, 431 blocks or 441344 frames, slightly
    // over ten seconds.
    for (DWORD done = 0; done < rate * 10; done += 1024) {
      platform::AdvanceSoundClock(1024, out.data());
    }
    benchmark::DoNotOptimize(out.data());
  }
  // The rate divides by CPU time and the inversion turns it over, leaving CPU seconds * 100 /
  // audio seconds. An iteration of 50 ms gives 0.05 / 0.1 = 0.5 percent.
  state.counters["cpu_percent"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 10 / 100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  for (auto* b : voices) b->Release();
  device->Release();
}
BENCHMARK(BM_Mix32Voices10Seconds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
