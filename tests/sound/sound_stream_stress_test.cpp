// The refill thread of streamed sounds against play, stop, rewind and destroy
// issued from other threads: every block is refilled once and in order, so
// what plays is the intro once and then the main part, never a skipped or
// repeated block.
#include <atomic>
#include <random>
#include <thread>

#include "dx/dx8_sound/vornStreamSound8.h"
#include "sound_fixture.h"
#include "stream_driver.h"

using namespace vornSDK::Sound;
using namespace sound_test;

namespace {

constexpr int kIntro = 9000;
constexpr int kMain = 50000;

class StreamStressTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    WriteWave("_theme.wav", 1, 44100, IntroPart(kIntro));
    WriteWave("theme.wav", 1, 44100, MainPart(kMain));
  }
  // Runs the operation on a thread of its own and waits for it.
  template <class F>
  static void OnOtherThread(F f) {
    std::thread other(f);
    other.join();
  }
  synchronized_ptr<CSound8> Load() {
    auto sound = Device().LoadSound("theme.wav", true, 0x80000);
    EXPECT_NE(dynamic_cast<CStreamSound8*>(sound.get()), nullptr);
    return sound;
  }
};

TEST_F(StreamStressTest, OperationsFromAnotherThreadKeepTheBlocksInOrder) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    auto sound = Load();
    sound->Play(true);
    OnOtherThread([&] { sound->Play(); });
    StreamClock clock;
    uint64_t position = 0;
    for (int step = 0; step < 24; ++step) {
      const int action = static_cast<int>(random() % 6);
      if (action <= 2) {
        std::vector<int> left;
        ASSERT_TRUE(clock.Advance(1 + random() % 90000, &left));
        position = ExpectSequence(left, position, kIntro, kMain);
      } else if (action == 3) {
        OnOtherThread([&] { sound->Stop(false); });
        EXPECT_FALSE(sound->IsPlaying());
        platform::AdvanceSoundClock(777);
        OnOtherThread([&] { sound->Play(); });
      } else {
        OnOtherThread([&] {
          if (action == 4) {
            sound->Stop(true);
          } else {
            sound->Rewind();
          }
          sound->Play();
        });
        clock.Restart();
        position = 0;
      }
    }
    // Destroyed from another thread while playing.
    OnOtherThread([&] { sound.reset(); });
    EXPECT_EQ(Left(platform::MixSoundFrames(16)), std::vector<int>(16, 0));
  }
}

TEST_F(StreamStressTest, ConcurrentOperationsWhilePlaybackRuns) {
  auto sound = Load();
  sound->Play(true);
  sound->Play();
  std::atomic<bool> done{false};
  std::thread mixer([&] {
    // Small steps with pauses, so the refill thread stays ahead of playback.
    while (!done) {
      platform::AdvanceSoundClock(256);
      Sleep(1);
    }
  });
  std::thread operations([&] {
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
      switch (random() % 7) {
        case 0: sound->Stop(false); break;
        case 1: sound->Stop(true); break;
        case 2: sound->Rewind(); break;
        case 3: sound->SetVolume(-static_cast<int32_t>(random() % 3000)); break;
        case 4: (void)sound->GetStatus(); break;
        default: sound->Play(); break;
      }
      Sleep(random() % 4);
    }
  });
  operations.join();
  done = true;
  mixer.join();

  // Afterwards the stream still plays in order from its start.
  sound->SetVolume(0);
  sound->Stop(true);
  sound->Play();
  StreamClock clock;
  std::vector<int> left;
  ASSERT_TRUE(clock.Advance(StreamClock::kBlockFrames * 5, &left));
  ExpectSequence(left, 0, kIntro, kMain);

  // And it can be destroyed while another thread mixes.
  done = false;
  std::thread late([&] {
    while (!done) {
      platform::AdvanceSoundClock(256);
      Sleep(1);
    }
  });
  Sleep(20);
  OnOtherThread([&] { sound.reset(); });
  done = true;
  late.join();
}

}  // namespace
