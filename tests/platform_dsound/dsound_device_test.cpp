// The device: creation, cooperative levels, the primary buffer, the drivers.
#include "dsound_fixture.h"

#include <platform/notices.h>

#include <cstdlib>
#include <string>

using dsound_test::FakeWindow;
using dsound_test::ManualDevice;
using dsound_test::Pcm;

namespace {

// Checks the device object itself on the manual clock, then the real output path through SDL. The
// class tests use the fixture's device at priority level and create further devices where
// creation, levels or injected faults are the subject. Driver choice, faults and the SDL
// environment variable are shared by the whole process, so they are set before the device they
// should affect is created, and put back afterwards.
class DeviceTest : public ManualDevice {
 protected:
  // Size and format stay zero, as a primary buffer's description requires. Each call returns a
  // reference that the caller must release.
  IDirectSoundBuffer* Primary() {
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME;
    IDirectSoundBuffer* primary = nullptr;
    EXPECT_EQ(device_->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    return primary;
  }
};

TEST_F(DeviceTest, CreateChecksItsArguments) {
  IDirectSound8* d = nullptr;
  EXPECT_EQ(DirectSoundCreate8(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
  // Any non-null outer object is refused, so the existing device serves as one.
  EXPECT_EQ(DirectSoundCreate8(nullptr, &d, reinterpret_cast<IUnknown*>(device_)), DSERR_NOAGGREGATION);
  const GUID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(DirectSoundCreate8(&other, &d, nullptr), DSERR_NODRIVER);
  // None of the refused calls may leave a pointer behind.
  EXPECT_EQ(d, nullptr);
  ASSERT_EQ(DirectSoundCreate8(&DSDEVID_DefaultPlayback, &d, nullptr), DS_OK);
  IDirectSound* base = nullptr;
  EXPECT_EQ(d->QueryInterface(IID_IDirectSound, reinterpret_cast<void**>(&base)), S_OK);
  base->Release();
  d->Release();
}

TEST_F(DeviceTest, CapsDescribeTheSoftwareMixer) {
  DSCAPS caps{};
  caps.dwSize = sizeof(caps);
  ASSERT_EQ(device_->GetCaps(&caps), DS_OK);
  EXPECT_TRUE(caps.dwFlags & DSCAPS_SECONDARY16BIT);
  EXPECT_EQ(caps.dwMinSecondarySampleRate, DWORD{DSBFREQUENCY_MIN});
  EXPECT_EQ(caps.dwMaxSecondarySampleRate, DWORD{DSBFREQUENCY_MAX});
  // A size smaller than the structure must be refused, which lets the device tell that the caller
  // filled it in.
  caps.dwSize = 8;
  EXPECT_EQ(device_->GetCaps(&caps), DSERR_INVALIDPARAM);
  EXPECT_EQ(platform::SoundOutputRate(), 44100u);
}

TEST_F(DeviceTest, PrimaryBufferIsOneObjectWithASettableFormat) {
  auto* primary = Primary();
  auto* again = Primary();
  EXPECT_EQ(primary, again);
  // Both calls gave the same object with a reference each, so this drops only the second and
  // primary stays usable.
  again->Release();
  IDirectSoundBuffer8* as8 = nullptr;
  EXPECT_EQ(primary->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&as8)), E_NOINTERFACE);

  WAVEFORMATEX f{};
  ASSERT_EQ(primary->GetFormat(&f, sizeof(f), nullptr), DS_OK);
  // The primary buffer has a format before anyone sets one.
  EXPECT_EQ(f.nSamplesPerSec, 22050u);
  EXPECT_EQ(f.wBitsPerSample, 8);
  WAVEFORMATEX wanted = Pcm(2, 44100, 16);
  // Allowed because the fixture took the priority level; the same call is refused further down at
  // the normal level.
  ASSERT_EQ(primary->SetFormat(&wanted), DS_OK);
  ASSERT_EQ(primary->GetFormat(&f, sizeof(f), nullptr), DS_OK);
  EXPECT_EQ(f.nSamplesPerSec, 44100u);
  // Two channels of 16 bits make 4 bytes a frame, times 44100 frames a second.
  EXPECT_EQ(f.nAvgBytesPerSec, 176400u);

  // The primary buffer can only play looping, so Play without that flag is an invalid parameter.
  EXPECT_EQ(primary->Play(0, 0, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(primary->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  DWORD status = 0;
  primary->GetStatus(&status);
  EXPECT_EQ(status, DWORD{DSBSTATUS_PLAYING | DSBSTATUS_LOOPING});
  primary->Stop();

  ASSERT_EQ(device_->SetCooperativeLevel(FakeWindow(), DSSCL_NORMAL), DS_OK);
  EXPECT_EQ(primary->SetFormat(&wanted), DSERR_PRIOLEVELNEEDED);
  primary->Release();
}

TEST_F(DeviceTest, InjectedFaultsAffectNewDevices) {
  platform::SoundFaults faults;
  faults.refusePriority = true;
  faults.refusePrimaryFormat = true;
  faults.refuseBuffers = true;
  platform::SetSoundFaults(faults);
  IDirectSound8* d = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &d, nullptr), DS_OK);
  // Only failure is checked, not a particular code. The normal level must still work, because the
  // buffer creation below would otherwise fail for lack of a level and hide the injected fault.
  EXPECT_TRUE(FAILED(d->SetCooperativeLevel(FakeWindow(), DSSCL_PRIORITY)));
  EXPECT_EQ(d->SetCooperativeLevel(FakeWindow(), DSSCL_NORMAL), DS_OK);
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwBufferBytes = 100;
  WAVEFORMATEX f = Pcm(1, 22050, 8);
  desc.lpwfxFormat = &f;
  IDirectSoundBuffer* b = nullptr;
  EXPECT_TRUE(FAILED(d->CreateSoundBuffer(&desc, &b, nullptr)));
  d->Release();

  // Clears the earlier faults, so refusing the device is the only one in force.
  faults = {};
  faults.refuseDevice = true;
  platform::SetSoundFaults(faults);
  EXPECT_EQ(DirectSoundCreate8(nullptr, &d, nullptr), DSERR_NODRIVER);
  // The faults outlast the devices, so they are cleared for whatever runs next.
  platform::SetSoundFaults({});
}

// A device on SDL's output plays a looping buffer: the output thread moves
// its cursor on its own (a guard, not a speed check).
void ExpectPlaysOnItsOwn(IDirectSound8* d) {
  ASSERT_EQ(d->SetCooperativeLevel(FakeWindow(), DSSCL_NORMAL), DS_OK);
  EXPECT_GT(platform::SoundOutputRate(), 0u);
  EXPECT_FALSE(platform::AdvanceSoundClock(10));  // not a manual device
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  // One second of 16-bit mono at 44100 Hz, looped so that the sound cannot end while the loop
  // below polls.
  desc.dwBufferBytes = 88200;
  WAVEFORMATEX f = Pcm(1, 44100, 16);
  desc.lpwfxFormat = &f;
  IDirectSoundBuffer* b = nullptr;
  ASSERT_EQ(d->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  DWORD play = 0;
  // Stops at the first movement and waits at least ten seconds before giving up, so a slow machine
  // does not fail the test.
  for (int i = 0; i < 1000 && play == 0; ++i) {
    Sleep(10);
    b->GetCurrentPosition(&play, nullptr);
  }
  EXPECT_GT(play, 0u);
  b->Release();
}

// Counts over all notices the process has given so far, not just those since the last call.
size_t SilenceNotices() {
  size_t count = 0;
  for (const std::string& line : platform::NoticesGiven())
    if (line.find("DirectSoundCreate8: no sound output opens") != std::string::npos) ++count;
  return count;
}

// Without a sound output that opens (no sound server, an unknown driver) the
// device plays to SDL's silent dummy output, and says so once a process.
TEST(SdlDriverTest, PlaysThroughTheDummyOutputAndInSilenceWithoutAnOutput) {
  platform::SetSoundDriver(platform::SoundDriver::Sdl);
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // Copied before setenv, which may invalidate the string that getenv returned. Afterwards
  // previous is only tested for null, never read through.
  std::string saved = previous ? previous : "";

  // Set before the device is created, since that is when the output is opened.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  IDirectSound8* d = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &d, nullptr), DS_OK);
  ExpectPlaysOnItsOwn(d);
  d->Release();
  EXPECT_EQ(SilenceNotices(), 0u) << "the dummy output asked for is no stand-in";

  setenv("SDL_AUDIODRIVER", "no-such-output", 1);
  // The second round repeats the fallback to show that it works again without a second notice.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(DirectSoundCreate8(nullptr, &d, nullptr), DS_OK) << round;
    ExpectPlaysOnItsOwn(d);
    d->Release();
  }
  EXPECT_EQ(SilenceNotices(), 1u);

  // A variable that was not set is removed rather than left empty, so the environment ends as it
  // began.
  if (previous) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
