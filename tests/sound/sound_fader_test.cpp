// The volume fader: the volumes it sets, in order, and its end.
#include <mutex>

#include "Common/vornException.h"
#include "dx/dx8_sound/vornSoundThreadFader8.h"
#include "sound_fixture.h"

using namespace vornSDK::Sound;
using sound_test::SoundTest;

using vornSDK::VTL::synchronized_ptr;

namespace {

// Records what the fader does to it.
class RecordingSound : public CNullSound8 {
 public:
  // The starting volume is stored directly and not through SetVolume, so the record begins with
  // the fader's first call.
  RecordingSound(int32_t volume, int32_t minimum, int32_t maximum) : volume_(volume), min_(minimum), max_(maximum) {}
  // Takes the value as given, without clamping it to the minimum and maximum, so the record shows
  // exactly what the fader asked for.
  int32_t SetVolume(int32_t v) override {
    std::lock_guard<std::mutex> lock(mutex_);
    volume_ = v;
    set_.push_back(v);
    return v;
  }
  int32_t GetVolume() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
  }
  int32_t GetMinVolume() override { return min_; }
  int32_t GetMaxVolume() override { return max_; }
  void Stop(bool rewind) override {
    std::lock_guard<std::mutex> lock(mutex_);
    stops_.push_back(rewind);
  }
  // Returns a copy made under the lock, so a test can compare it while the fader thread may still
  // be adding to the original.
  std::vector<int32_t> Set() {
    std::lock_guard<std::mutex> lock(mutex_);
    return set_;
  }
  std::vector<bool> Stops() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stops_;
  }

 private:
  // Guards the volume and both records, which the fader's thread writes and the test's thread
  // reads. The limits stay as constructed and are read without it.
  std::mutex mutex_;
  int32_t volume_, min_, max_;
  std::vector<int32_t> set_;
  std::vector<bool> stops_;
};

// Starts the fader and polls until its thread has ended, for up to 2000 waits of 5 ms, about 10
// seconds. A failed ASSERT leaves only this function, so the calling test still goes on to its own
// checks.
void RunToEnd(CSoundThreadFader8& fader) {
  ASSERT_TRUE(fader.Start());
  // A guard against a hang, not a speed check.
  for (int i = 0; i < 2000 && fader.IsRunning(); ++i) Sleep(5);
  ASSERT_FALSE(fader.IsRunning());
}

class FaderTest : public SoundTest {};

// The step count is duration divided by interval, and the end volume is set once more after the
// last step. Fading out from 0 to -10000 with 30 and 10 gives 3 steps, -3333, -6666 and -10000,
// then the closing -10000. With 5 and 10, or with an interval of 0, there are no steps and only
// the closing value is set.
TEST_F(FaderTest, FadesAlongTheLineInItsSteps) {
  struct Case {
    const char* name;
    int32_t volume, minimum, maximum;
    bool fadeOut, stopAtEnd;
    uint32_t duration, interval;
    std::vector<int32_t> volumes;
  };
  const Case cases[] = {
      {"out in three steps", 0, -10000, 0, true, true, 30, 10, {-3333, -6666, -10000, -10000}},
      {"in to the maximum", -5000, -10000, 0, false, false, 20, 10, {-2500, 0, 0}},
      {"already at the end", -10000, -10000, 0, true, false, 20, 10, {-10000, -10000, -10000}},
      {"shorter than a step", 0, -10000, 0, true, true, 5, 10, {-10000}},
      {"no interval", 0, -8000, 0, true, false, 100, 0, {-8000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* recorder = new RecordingSound(c.volume, c.minimum, c.maximum);
    // The holder owns the recorder from here on. The raw pointer is kept for reading the records
    // and is valid as long as the holder is in scope.
    synchronized_ptr<CSound8> sound{vornSDK::VTL::smart_ptr<CSound8>(recorder)};
    auto fader = StartSoundFade(sound, c.fadeOut, c.stopAtEnd, c.duration, c.interval);
    EXPECT_EQ(fader->GetStepCount(), static_cast<int32_t>(c.volumes.size()) - 1);
    RunToEnd(*fader);
    EXPECT_EQ(recorder->Set(), c.volumes);
    // A fade that stops at its end does so exactly once and rewinds. The others never call Stop.
    EXPECT_EQ(recorder->Stops(), c.stopAtEnd ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(fader->GetCurrentVolume(), c.volumes.back());
  }
}

TEST_F(FaderTest, GameSettingGivesAHundredStepsOfAHundredMilliseconds) {
  synchronized_ptr<CSound8> sound{vornSDK::VTL::smart_ptr<CSound8>(new RecordingSound(0, -10000, 0))};
  auto fader = StartSoundFade(sound, true, false, 10000, 100);
  EXPECT_EQ(fader->GetStepCount(), 100);
  EXPECT_EQ(fader->GetPeriod(), 100u);
  EXPECT_FALSE(fader->IsRunning());  // not started
}

// The empty holder is refused when the fader is made, before there is a thread to start.
TEST_F(FaderTest, EmptyHolderRaises) {
  synchronized_ptr<CSound8> empty;
  EXPECT_THROW(StartSoundFade(empty, true, true, 100, 10), vornSDK::Common::CNullPointerException);
}

TEST_F(FaderTest, DestroyedWhileFadingEndsItsThreadAndStops) {
  auto* recorder = new RecordingSound(0, -10000, 0);
  synchronized_ptr<CSound8> sound{vornSDK::VTL::smart_ptr<CSound8>(recorder)};
  {
    // This fade would take 1000 steps of 100 ms, so the end of the block destroys the fader long
    // before it is done.
    auto fader = StartSoundFade(sound, true, true, 100000, 100);
    ASSERT_TRUE(fader->Start());
  }
  // The loop's end ran on the way out.
  EXPECT_EQ(recorder->Stops(), std::vector<bool>{true});
  // A full run would have recorded 1001 volumes, so a smaller count shows that the fade was cut
  // short.
  EXPECT_LT(recorder->Set().size(), 1000u);
}

TEST_F(FaderTest, FadesARealSoundOutAndStopsIt) {
  WriteWave("music.wav", 1, 44100, std::vector<int16_t>(44100, 1000));
  auto sound = Device().LoadSound("music.wav", false, 0x80000);
  // Looped, so that the sound cannot end by itself. That it no longer plays afterwards is then the
  // fader's doing.
  sound->Play(true);
  auto fader = StartSoundFade(sound, true, true, 20, 10);
  RunToEnd(*fader);
  EXPECT_EQ(sound->GetVolume(), -10000);
  EXPECT_FALSE(sound->IsPlaying());
}

}  // namespace
