// Streamed sounds on the manual clock: intro once, main part looping, the end
// of the data, pause, rewind, decoding errors and destruction.
#include <thread>

#include "dx/dx8_sound/vornStreamSound8.h"
#include "sound_fixture.h"
#include "stream_driver.h"

using namespace vornSDK::Sound;
using namespace sound_test;

namespace {

class StreamTest : public SoundTest {
 protected:
  synchronized_ptr<CSound8> LoadStream(const std::string& name, int introFrames, int mainFrames) {
    std::filesystem::remove(dir_.Path() / ("_" + name));
    if (introFrames > 0) WriteWave("_" + name, 1, 44100, IntroPart(introFrames));
    WriteWave(name, 1, 44100, MainPart(mainFrames));
    auto sound = Device().LoadSound(name, true, 0);  // streamed whatever the size
    auto* stream = dynamic_cast<CStreamSound8*>(sound.get());
    EXPECT_NE(stream, nullptr);
    EXPECT_TRUE(stream && stream->HasBuffer());
    return sound;
  }
  StreamClock clock_;
};

TEST_F(StreamTest, IntroPlaysOnceAndTheMainPartRepeats) {
  struct Case {
    int intro, main;
  };
  // A main part longer than a block, and one that repeats inside a block.
  for (const Case c : {Case{10000, 50000}, Case{0, 70001}, Case{40000, 7000}}) {
    SCOPED_TRACE(testing::Message() << "intro " << c.intro << " main " << c.main);
    auto sound = LoadStream("song.wav", c.intro, c.main);
    EXPECT_DOUBLE_EQ(sound->GetLength(), (c.intro + c.main) * 1000.0 / 44100);
    sound->Play(true);
    EXPECT_FALSE(sound->IsPlaying());  // the flag alone starts nothing
    EXPECT_TRUE(sound->IsLooping());
    sound->Play();
    EXPECT_EQ(sound->GetStatus(), DWORD{DSBSTATUS_PLAYING | DSBSTATUS_LOOPING});
    clock_.Restart();
    std::vector<int> left;
    ASSERT_TRUE(clock_.Advance(StreamClock::kBlockFrames * 9 + 1234, &left));
    ExpectSequence(left, 0, c.intro, c.main);
    sound.reset();
  }
}

TEST_F(StreamTest, WithoutLoopTheLastBlockPlaysOutThenTheSoundRewinds) {
  auto sound = LoadStream("once.wav", 5000, 35000);  // the data ends inside block 1
  sound->Play();
  clock_.Restart();
  std::vector<int> left;
  ASSERT_TRUE(clock_.Advance(2 * StreamClock::kBlockFrames, &left));
  ExpectSequence(std::vector<int>(left.begin(), left.begin() + 40000), 0, 5000, 35000);
  for (size_t k = 40000; k < left.size(); ++k) ASSERT_EQ(left[k], 0) << k;
  // Entering the block behind the data stopped and rewound the sound.
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_EQ(Left(platform::MixSoundFrames(100)), std::vector<int>(100, 0));

  // Played again it starts from the intro.
  sound->Play();
  clock_.Restart();
  left.clear();
  ASSERT_TRUE(clock_.Advance(45000, &left));
  ExpectSequence(std::vector<int>(left.begin(), left.begin() + 40000), 0, 5000, 35000);
  sound->Stop(true);
}

TEST_F(StreamTest, DataEndingOnABlockEdgeStopsAtTheNextBlock) {
  auto sound = LoadStream("edge.wav", 0, StreamClock::kBlockFrames);  // exactly block 0
  sound->Play();
  clock_.Restart();
  std::vector<int> left;
  ASSERT_TRUE(clock_.Advance(StreamClock::kBlockFrames, &left));
  ExpectSequence(left, 0, 0, StreamClock::kBlockFrames);
  EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(StreamTest, RewindClearsTheEndOfData) {
  auto sound = LoadStream("marker.wav", 0, 40000);
  sound->Play();
  clock_.Restart();
  // Entering block 0 refilled block 1, which took the end of the data.
  ASSERT_TRUE(clock_.Advance(1000));
  sound->Rewind();
  EXPECT_FALSE(sound->IsPlaying());
  // Looping now: the old end must not silence or stop anything.
  sound->Play(true);
  sound->Play();
  clock_.Restart();
  std::vector<int> left;
  ASSERT_TRUE(clock_.Advance(StreamClock::kBlockFrames * 6, &left));
  ExpectSequence(left, 0, 0, 40000);
  EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(StreamTest, PauseResumesAndStopWithRewindStartsOver) {
  auto sound = LoadStream("pause.wav", 3000, 60000);
  sound->Play(true);
  sound->Play();
  clock_.Restart();
  std::vector<int> left;
  ASSERT_TRUE(clock_.Advance(50000, &left));
  sound->Stop(false);
  EXPECT_FALSE(sound->IsPlaying());
  platform::AdvanceSoundClock(5000);  // nothing moves while paused
  sound->Play();
  ASSERT_TRUE(clock_.Advance(StreamClock::kBlockFrames * 5, &left));
  ExpectSequence(left, 0, 3000, 60000);

  sound->Stop(true);
  sound->Play();
  clock_.Restart();
  left.clear();
  ASSERT_TRUE(clock_.Advance(StreamClock::kBlockFrames * 2, &left));
  ExpectSequence(left, 0, 3000, 60000);
}

TEST_F(StreamTest, DecodingErrorEndsTheStreamInSilence) {
  // A looping Ogg stream of noise (large pages) with a damaged page in its middle.
  std::vector<int16_t> sine(44100 * 3);
  uint32_t seed = 1;
  for (auto& s : sine) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<int16_t>(static_cast<int>(seed >> 18) - 8192);
  }
  auto bytes = vorn_tools::EncodeOggVorbis(1, 44100, sine);
  size_t page = 0;
  for (size_t i = bytes.size() / 2; i + 4 < bytes.size(); ++i) {
    if (bytes[i] == 'O' && bytes[i + 1] == 'g' && bytes[i + 2] == 'g' && bytes[i + 3] == 'S') {
      page = i;
      break;
    }
  }
  ASSERT_GT(page, 0u);
  bytes[page + 200] ^= 0xFF;  // inside the page: its checksum fails, the page is lost
  Write("damaged.ogg", bytes);
  auto sound = Device().LoadSound("damaged.ogg", false, 0);
  ASSERT_NE(dynamic_cast<CStreamSound8*>(sound.get()), nullptr);
  sound->Play(true);
  sound->Play();
  clock_.Restart();
  std::vector<int> left;
  for (int block = 0; block < 8 && sound->IsPlaying(); ++block) {
    ASSERT_TRUE(clock_.Advance(StreamClock::kBlockFrames, &left));
  }
  EXPECT_FALSE(sound->IsPlaying());
  size_t lastSound = 0;
  for (size_t k = 0; k < left.size(); ++k) {
    if (left[k] != 0) lastSound = k;
  }
  EXPECT_GT(lastSound, 10000u);
  EXPECT_LT(lastSound, sine.size());  // stopped before the whole file, never started over
}

TEST_F(StreamTest, DestroyingAPlayingStreamFromAnotherThreadEndsIt) {
  auto sound = LoadStream("gone.wav", 0, 100000);
  sound->Play(true);
  sound->Play();
  clock_.Restart();
  ASSERT_TRUE(clock_.Advance(40000));
  std::thread other([&] { sound.reset(); });
  other.join();
  EXPECT_EQ(Left(platform::MixSoundFrames(64)), std::vector<int>(64, 0));
}

TEST_F(StreamTest, SilentStandInForAFailedStream) {
  WriteWave("ok.wav", 1, 44100, MainPart(1000));
  platform::SoundFaults faults;
  faults.refuseBuffers = true;
  Device().Terminate();
  platform::SetSoundFaults(faults);
  ASSERT_TRUE(Device().Initialize(FakeWindow(), 0));
  // The stream itself is left without a buffer...
  CStreamSound8 stream(CSoundDescriptor8("ok.wav", true));
  EXPECT_FALSE(stream.HasBuffer());
  EXPECT_THROW(stream.Play(), vornSDK::Common::CNullPointerException);
  EXPECT_EQ(stream.GetMinVolume(), -10000);
  // ...and the loader hands out the silent sound in its place.
  auto sound = Device().LoadSound("ok.wav", true, 0);
  EXPECT_NE(dynamic_cast<CNullSound8*>(sound.get()), nullptr);
  EXPECT_NO_THROW(sound->Play());
  platform::SetSoundFaults({});
}

}  // namespace
