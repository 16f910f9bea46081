// The sound device: its start step, output format and silent buffer, the
// thread registry, idle playback and the buffer helpers.
#include <cstdlib>
#include <string>

#include "Common/vornException.h"
#include "Common/vornInitializeStep.h"
#include "Thread/vornThreadLoop.h"
#include "Utility/vornFileSystemManager.h"
#include "dx/dx8_sound/vornDSoundSupport8.h"
#include "sound_fixture.h"

using namespace vornSDK::Sound;
using sound_test::FakeWindow;

using vornSDK::VTL::synchronized_ptr;

namespace {

// Every test works on the one device that GetInstance returns, so the fixture only prepares the
// platform: manual driver, no faults. The tests call Initialize themselves, because faults have to
// be in place before the device starts.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetSoundDriver(platform::SoundDriver::Manual);
    platform::SetSoundFaults({});
  }
  void TearDown() override {
    // Whatever a test leaves running would carry over to the next one, as the instance is shared.
    // The device goes down before the driver is switched back.
    Device().Terminate();
    platform::SetSoundFaults({});
    platform::SetSoundDriver(platform::SoundDriver::Sdl);
  }
  static CDSound8& Device() { return CDSound8::GetInstance(); }

  // Copies the silent buffer's contents out. DSBLOCK_ENTIREBUFFER makes Lock ignore the byte
  // count, hence the 0, and a lock of the whole buffer from offset 0 does not wrap, so the first
  // region holds everything. The copy is made before Unlock, since the pointers are valid only
  // while locked.
  static std::vector<uint8_t> SilentBytes() {
    IDirectSoundBuffer8* silent = Device().GetSilentBuffer();
    void *p1, *p2;
    DWORD n1, n2;
    EXPECT_EQ(silent->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(p1), static_cast<uint8_t*>(p1) + n1);
    silent->Unlock(p1, n1, nullptr, 0);
    return bytes;
  }
};

// Each case runs a full cycle from Initialize to Terminate on the same device. The output format
// and the silent buffer must be the same in all three; only the primary buffer, and with it idle
// playback 1, depends on the refusals.
TEST_F(DeviceTest, OutputFormatAndSilentBufferByCooperativeLevel) {
  struct Case {
    const char* name;
    bool refusePriority, refuseFormat;
    bool primary;
  };
  for (const Case c : {Case{"priority with the format set", false, false, true},
                       Case{"primary refuses the format", false, true, false},
                       Case{"priority refused", true, false, false}}) {
    SCOPED_TRACE(c.name);
    platform::SoundFaults faults;
    faults.refusePriority = c.refusePriority;
    faults.refusePrimaryFormat = c.refuseFormat;
    platform::SetSoundFaults(faults);
    ASSERT_TRUE(Device().Initialize(FakeWindow(), DSBCAPS_GLOBALFOCUS));
    EXPECT_TRUE(Device().IsInitialized());
    EXPECT_EQ(Device().HasPrimaryBuffer(), c.primary);
    const WAVEFORMATEX& f = Device().GetOutputFormat();
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.nSamplesPerSec, 22050u);
    EXPECT_EQ(f.wBitsPerSample, 8);
    ASSERT_NE(Device().GetSilentBuffer(), nullptr);
    const auto bytes = SilentBytes();
    // One second of output: 22050 frames of 2 channels at 1 byte each give 44100 bytes. Unsigned
    // 8-bit PCM has its zero level at 0x80, so silence is that byte and not 0.
    EXPECT_EQ(bytes.size(), 44100u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x80), 44100);
    LONG volume = 0;
    Device().GetSilentBuffer()->GetVolume(&volume);
    EXPECT_EQ(volume, DSBVOLUME_MIN);
    // Idle playback needs the buffer it names.
    EXPECT_EQ(Device().SetIdlePlayback(1), c.primary);
    // A refused request leaves the setting at 0 instead of storing the 1.
    EXPECT_EQ(Device().GetIdlePlayback(), c.primary ? 1u : 0u);
    // Idle playback 2 works without a primary buffer. It sets the silent buffer looping, which the
    // status below shows.
    EXPECT_TRUE(Device().SetIdlePlayback(2));
    DWORD status = 0;
    Device().GetSilentBuffer()->GetStatus(&status);
    EXPECT_EQ(status, DWORD{DSBSTATUS_PLAYING | DSBSTATUS_LOOPING});
    Device().Terminate();
    EXPECT_FALSE(Device().IsInitialized());
    EXPECT_EQ(Device().GetIdlePlayback(), 0u);
    EXPECT_EQ(Device().GetSilentBuffer(), nullptr);
  }
}

// The same failure is seen at two levels: Initialize on the device raises, while the start step
// reports it by returning false.
TEST_F(DeviceTest, StartStepFailsCleanlyWithoutADevice) {
  platform::SoundFaults faults;
  faults.refuseDevice = true;
  platform::SetSoundFaults(faults);
  try {
    Device().Initialize(FakeWindow(), 0);
    ADD_FAILURE() << "no exception";
  } catch (const vornSDK::Common::CException& e) {
    // Only a part of the message is searched for, so text around it may change without breaking
    // the test.
    EXPECT_NE(std::string(e.what()).find("DirectSoundの初期化に失敗しました。"), std::string::npos);
  }
  EXPECT_FALSE(Device().IsInitialized());
  auto step = MakeDSound8InitializeStep(FakeWindow(), DSBCAPS_GLOBALFOCUS);
  EXPECT_FALSE(step->Initialize());
  EXPECT_FALSE(step->IsInitialized());
  // Sounds then are silent and banks empty, without raising.
  auto sound = Device().LoadSound("anything.wav", false, 0x80000);
  // The loader answers with a null sound even though no device was ever started, so callers get an
  // object they can use.
  EXPECT_NE(dynamic_cast<CNullSound8*>(sound.get()), nullptr);
  step->Terminate();
}

// No sound output on the machine is no missing device: the step starts, and
// the device plays to silence.
TEST_F(DeviceTest, WithoutASoundOutputTheStartStepStartsSilent) {
  // Replaces the manual driver chosen in SetUp, because SDL_AUDIODRIVER matters only to SDL.
  platform::SetSoundDriver(platform::SoundDriver::Sdl);
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // Copied into a string at once, because the setenv below may invalidate the pointer that getenv
  // returned.
  const std::string saved = previous ? previous : "";
  setenv("SDL_AUDIODRIVER", "no-such-output", 1);
  auto step = MakeDSound8InitializeStep(FakeWindow(), DSBCAPS_GLOBALFOCUS);
  EXPECT_TRUE(step->Initialize());
  EXPECT_TRUE(Device().IsInitialized());
  EXPECT_NE(Device().GetSilentBuffer(), nullptr);
  step->Terminate();
  EXPECT_FALSE(Device().IsInitialized());
  // A variable that was not set must be removed again. Setting it to an empty string would leave a
  // different environment for later tests.
  if (previous) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

TEST_F(DeviceTest, FileSystemAndBufferHelpers) {
  ASSERT_TRUE(Device().Initialize(FakeWindow(), 0));
  // An empty holder is refused, a holder with a file system is taken.
  EXPECT_FALSE(Device().SetFileSystem({}));
  EXPECT_TRUE(Device().SetFileSystem(
      vornSDK::VTL::smart_ptr<vornSDK::Utility::CFileSystemManager>(new vornSDK::Utility::CFileSystemManager)));
  EXPECT_FALSE(Device().OpenByName("no such file.wav"));

  const WAVEFORMATEX format = MakeWaveFormat(1, 22050, 16);
  IDirectSoundBuffer8* b = Device().CreateSoundBuffer(&format, 100, DSBCAPS_CTRLVOLUME);
  ASSERT_NE(b, nullptr);
  DSBCAPS caps{};
  caps.dwSize = sizeof(caps);
  b->GetCaps(&caps);
  EXPECT_EQ(caps.dwBufferBytes, 100u);
  // Taken before the three refused copies. Each of them has one bad argument, a zero size, no
  // source or no buffer, and the unchanged count shows that the arguments are checked before the
  // buffer is touched.
  const uint64_t unlocks = platform::SoundUnlockCount();
  const char bytes[4] = {1, 2, 3, 4};
  EXPECT_FALSE(CDSound8::CopySoundBufferFromMemory(b, bytes, 0));
  EXPECT_FALSE(CDSound8::CopySoundBufferFromMemory(b, nullptr, 4));
  EXPECT_FALSE(CDSound8::CopySoundBufferFromMemory(nullptr, bytes, 4));
  EXPECT_EQ(platform::SoundUnlockCount(), unlocks);  // nothing was locked
  EXPECT_TRUE(CDSound8::CopySoundBufferFromMemory(b, bytes, 4));
  // One byte more than the 100-byte buffer holds. The source array has only 4 bytes, so the size
  // must be refused before anything is read from it.
  EXPECT_FALSE(CDSound8::CopySoundBufferFromMemory(b, bytes, 101));
  b->Release();
  EXPECT_EQ(Device().CreateSoundBuffer(&format, 0, 0), nullptr);
}

// A thread that does no work of its own, just to have something running to register. The
// destructor waits for the thread here, in the derived class, because once it returns the IdleLoop
// part is gone while the thread could still be calling its virtual methods.
class IdleLoop : public vornSDK::Thread::CThreadLoop {
 public:
  IdleLoop() : CThreadLoop(5, 5000) {}
  ~IdleLoop() override { TerminateAndWait(GetTerminateTimeout()); }
};

TEST_F(DeviceTest, ThreadRegistryByThreadId) {
  ASSERT_TRUE(Device().Initialize(FakeWindow(), 0));
  synchronized_ptr<vornSDK::Thread::CThread> first{vornSDK::VTL::smart_ptr<vornSDK::Thread::CThread>(new IdleLoop)};
  ASSERT_TRUE(first->Start());
  // The registry is keyed by this id, so the thread is started before it is read and registered.
  const uint32_t id = first->GetThreadId();
  EXPECT_FALSE(Device().AddThread(synchronized_ptr<vornSDK::Thread::CThread>()));
  EXPECT_TRUE(Device().AddThread(first));
  EXPECT_FALSE(Device().AddThread(first));  // the same id again
  EXPECT_EQ(Device().GetThread(id), first.get());
  // An unknown id raises instead of giving a null pointer. The lookup after it shows that the miss
  // leaves the existing entry in place.
  EXPECT_THROW(Device().GetThread(id + 1), vornSDK::Common::CNullPointerException);
  EXPECT_EQ(Device().GetThread(id), first.get());
  EXPECT_EQ(Device().GetThreadTerminateTimeout(), 10000u);
  // The local holder still owns the thread here, so the lookup below fails because the entry is
  // gone, not because the thread was destroyed.
  Device().Terminate();  // drops the registry
  EXPECT_THROW(Device().GetThread(id), vornSDK::Common::CNullPointerException);
}

}  // namespace
