// Position notifications: when each event is set.
#include "dsound_fixture.h"

using dsound_test::ManualDevice;
using dsound_test::Pcm;

namespace {

class NotifyTest : public ManualDevice {
 protected:
  void SetUp() override {
    ManualDevice::SetUp();
    for (auto& e : events_) e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  }
  void TearDown() override {
    for (auto e : events_) CloseHandle(e);
    ManualDevice::TearDown();
  }

  // A looping-capable buffer of 4 blocks of 100 frames (16-bit mono), an event
  // at each block start and one for the stop.
  IDirectSoundBuffer8* MakeBlocks() {
    auto* b = Make(Pcm(1, 44100, 16), 800, DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2);
    IDirectSoundNotify8* notify = nullptr;
    EXPECT_EQ(b->QueryInterface(IID_IDirectSoundNotify8, reinterpret_cast<void**>(&notify)), S_OK);
    DSBPOSITIONNOTIFY pos[5];
    for (int i = 0; i < 4; ++i) pos[i] = {DWORD(i * 200), events_[i]};
    pos[4] = {DSBPN_OFFSETSTOP, events_[4]};
    EXPECT_EQ(notify->SetNotificationPositions(5, pos), DS_OK);
    notify->Release();
    return b;
  }

  // Which events are set now (each test consumes them).
  std::string Fired() {
    std::string s;
    for (int i = 0; i < 5; ++i) {
      if (WaitForSingleObject(events_[i], 0) == WAIT_OBJECT_0) s += i == 4 ? 'S' : char('0' + i);
    }
    return s;
  }

  HANDLE events_[5]{};
};

TEST_F(NotifyTest, BlockStartsFireAsPlaybackReachesThem) {
  auto* b = MakeBlocks();
  EXPECT_EQ(Fired(), "");
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Fired(), "");  // nothing before the first mix
  platform::AdvanceSoundClock(1);
  EXPECT_EQ(Fired(), "0");
  platform::AdvanceSoundClock(98);
  EXPECT_EQ(Fired(), "");
  platform::AdvanceSoundClock(1);  // the cursor reaches frame 100
  EXPECT_EQ(Fired(), "1");
  platform::AdvanceSoundClock(250);
  EXPECT_EQ(Fired(), "23");
  platform::AdvanceSoundClock(50);  // back round to the start
  EXPECT_EQ(Fired(), "0");
}

TEST_F(NotifyTest, ResumingInsideABlockDoesNotFireAgain) {
  auto* b = MakeBlocks();
  b->Play(0, 0, DSBPLAY_LOOPING);
  platform::AdvanceSoundClock(150);
  EXPECT_EQ(Fired(), "01");
  ASSERT_EQ(b->Stop(), DS_OK);
  EXPECT_EQ(Fired(), "S");
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  platform::AdvanceSoundClock(49);
  EXPECT_EQ(Fired(), "");
  platform::AdvanceSoundClock(1);
  EXPECT_EQ(Fired(), "2");

  // Stopped right on a block start that has fired: resuming there stays quiet.
  b->Stop();
  EXPECT_EQ(Fired(), "S");
  b->Play(0, 0, DSBPLAY_LOOPING);
  platform::AdvanceSoundClock(10);
  EXPECT_EQ(Fired(), "");
}

TEST_F(NotifyTest, RewindingToAnOffsetFiresItOnTheNextMix) {
  auto* b = MakeBlocks();
  b->Play(0, 0, DSBPLAY_LOOPING);
  platform::AdvanceSoundClock(120);
  EXPECT_EQ(Fired(), "01");
  b->Stop();
  Fired();
  ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
  b->Play(0, 0, DSBPLAY_LOOPING);
  platform::AdvanceSoundClock(1);
  EXPECT_EQ(Fired(), "0");
  ASSERT_EQ(b->SetCurrentPosition(400), DS_OK);  // while playing
  platform::AdvanceSoundClock(1);
  EXPECT_EQ(Fired(), "2");
}

TEST_F(NotifyTest, OneShotFiresItsOffsetsThenStop) {
  auto* b = MakeBlocks();
  b->Play(0, 0, 0);
  platform::AdvanceSoundClock(350);
  EXPECT_EQ(Fired(), "0123");
  platform::AdvanceSoundClock(50);
  EXPECT_EQ(Fired(), "S");
  EXPECT_EQ(Status(b), 0u);
  // Played to its end it starts again from the top.
  b->Play(0, 0, 0);
  platform::AdvanceSoundClock(1);
  EXPECT_EQ(Fired(), "0");
}

TEST_F(NotifyTest, PositionsAreCheckedAndFixedWhilePlaying) {
  auto* b = MakeBlocks();
  IDirectSoundNotify8* notify = nullptr;
  ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify8, reinterpret_cast<void**>(&notify)), S_OK);
  DSBPOSITIONNOTIFY outside = {800, events_[0]};
  EXPECT_EQ(notify->SetNotificationPositions(1, &outside), DSERR_INVALIDPARAM);
  EXPECT_EQ(notify->SetNotificationPositions(1, nullptr), DSERR_INVALIDPARAM);
  b->Play(0, 0, DSBPLAY_LOOPING);
  DSBPOSITIONNOTIFY inside = {10, events_[0]};
  EXPECT_EQ(notify->SetNotificationPositions(1, &inside), DSERR_INVALIDCALL);
  b->Stop();
  EXPECT_EQ(notify->SetNotificationPositions(0, nullptr), DS_OK);  // clears them
  Fired();
  b->Play(0, 0, DSBPLAY_LOOPING);
  platform::AdvanceSoundClock(500);
  EXPECT_EQ(Fired(), "");
  notify->Release();
}

}  // namespace
