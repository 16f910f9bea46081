// A sound device on the manual clock, and helpers to make and fill buffers.
#pragma once

#include <dsound.h>
#include <gtest/gtest.h>
#include <platform/dsound_testing.h>
#include <windows.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace dsound_test {

// Gives the sound tests a device that stands still until told to move, and the means to describe,
// create, fill and query buffers on it. Make turns a format from here into a buffer and records it
// in a shared list, which the teardown releases. The block align and byte rate are derived from
// the other arguments, so 2 channels of 16 bits at 44100 Hz give 4 and 176400. A test that wants
// an inconsistent format has to alter the result afterwards.
inline WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = f.nBlockAlign * rate;
  return f;
}

// A window handle for the cooperative level; the device never looks into it.
inline HWND FakeWindow() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234)); }

class ManualDevice : public ::testing::Test {
 protected:
  // Faults and driver are process-wide and are set before creation, because the device must open
  // without injected failures and on the manual clock.
  void SetUp() override {
    platform::SetSoundFaults({});
    platform::SetSoundDriver(platform::SoundDriver::Manual);
    ASSERT_EQ(DirectSoundCreate8(nullptr, &device_, nullptr), DS_OK);
    ASSERT_EQ(device_->SetCooperativeLevel(FakeWindow(), DSSCL_PRIORITY), DS_OK);
  }
  void TearDown() override {
    // Releases every buffer Make handed out. A test that releases one itself must first take it
    // off the list, or it would be released twice.
    for (auto* b : buffers_) b->Release();
    if (device_) device_->Release();
    platform::SetSoundDriver(platform::SoundDriver::Sdl);
  }

  // The fixture keeps the only reference to the result, so tests use the pointer without releasing
  // it. Null comes back if creation fails, along with a recorded test failure.
  IDirectSoundBuffer8* Make(const WAVEFORMATEX& format, DWORD bytes,
                            DWORD flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN) {
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = flags;
    desc.dwBufferBytes = bytes;
    WAVEFORMATEX f = format;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* plain = nullptr;
    EXPECT_EQ(device_->CreateSoundBuffer(&desc, &plain, nullptr), DS_OK);
    if (!plain) return nullptr;
    IDirectSoundBuffer8* b = nullptr;
    EXPECT_EQ(plain->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&b)), S_OK);
    // QueryInterface added a reference of its own, so dropping this one leaves exactly one, held
    // through b.
    plain->Release();
    buffers_.push_back(b);
    return b;
  }

  // Writes bytes at the start of the buffer.
  static void Fill(IDirectSoundBuffer8* b, const void* bytes, DWORD count) {
    void* p1 = nullptr;
    DWORD n1 = 0;
    // No second region is asked for, which works because a range that starts at 0 and fits the
    // buffer never wraps.
    ASSERT_EQ(b->Lock(0, count, &p1, &n1, nullptr, nullptr, 0), DS_OK);
    ASSERT_EQ(n1, count);
    std::memcpy(p1, bytes, count);
    ASSERT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);
  }

  template <class T>
  static void Fill(IDirectSoundBuffer8* b, const std::vector<T>& samples) {
    Fill(b, samples.data(), static_cast<DWORD>(samples.size() * sizeof(T)));
  }

  static DWORD PlayCursor(IDirectSoundBuffer8* b) {
    // An impossible position, so a call that fails to write its result is not mistaken for a
    // cursor at 0.
    DWORD play = 0xFFFFFFFF;
    EXPECT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
    return play;
  }
  static DWORD Status(IDirectSoundBuffer8* b) {
    DWORD s = 0xFFFFFFFF;
    EXPECT_EQ(b->GetStatus(&s), DS_OK);
    return s;
  }

  IDirectSound8* device_ = nullptr;
  std::vector<IDirectSoundBuffer8*> buffers_;
};

}  // namespace dsound_test
