// The mixed output: gain and pan laws, sample formats, resampling, sums.
#include "dsound_fixture.h"

#include <numbers>

using dsound_test::ManualDevice;
using dsound_test::Pcm;

namespace {

// Compares mixed samples with values worked out by hand or by formula. Each test fills buffers,
// starts them and pulls frames with MixSoundFrames, which also moves the play cursors; the result
// interleaves left and right as floats, with 32768 as the 16-bit full scale. Where only the cursor
// or status matters, the clock is advanced instead. All playing buffers of the device go into one
// sum, so a test that reuses the device must silence what it started before.
class MixTest : public ManualDevice {};

// Converts hundredths of a decibel to an amplitude factor: -2000 is -20 dB and gives 0.1, -600
// gives about 0.501.
double Gain(double hundredths) { return std::pow(10.0, hundredths / 2000.0); }

TEST_F(MixTest, SineComesOutAtItsGainAndPan) {
  // 441 Hz at 44100 Hz: 100 frames a period, amplitude one half.
  constexpr int kFrames = 4410;
  std::vector<int16_t> sine(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    sine[i] = static_cast<int16_t>(std::lround(16384.0 * std::sin(2 * std::numbers::pi * i / 100.0)));
  }
  struct Case {
    LONG volume, pan;
    double left, right;
  };
  // A positive pan attenuates the left side and a negative one the right, on top of the volume:
  // -600 with pan 1000 leaves the left at -1600, about 0.158. The extremes expect true zero, not
  // the 0.00001 the formula would give at -10000; the 1e-6 tolerance is fine enough to tell them
  // apart.
  const Case cases[] = {
      {0, 0, 1.0, 1.0},
      {-600, 0, Gain(-600), Gain(-600)},
      {-600, 1000, Gain(-600) * Gain(-1000), Gain(-600)},
      {0, -2500, 1.0, Gain(-2500)},
      {0, DSBPAN_RIGHT, 0.0, 1.0},
      {DSBVOLUME_MIN, 0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    auto* b = Make(Pcm(1, 44100, 16), kFrames * 2);
    Fill(b, sine);
    ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(b->SetPan(c.pan), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    auto out = platform::MixSoundFrames(200);
    ASSERT_EQ(out.size(), 400u);
    double peakL = 0, peakR = 0;
    for (int k = 0; k < 200; ++k) {
      EXPECT_NEAR(out[2 * k], sine[k] / 32768.0 * c.left, 1e-6);
      EXPECT_NEAR(out[2 * k + 1], sine[k] / 32768.0 * c.right, 1e-6);
      peakL = std::max(peakL, std::abs(double(out[2 * k])));
      peakR = std::max(peakR, std::abs(double(out[2 * k + 1])));
    }
    // The sine peaks at frame 25, where 16384 / 32768 is 0.5, so the peak is half the channel's
    // gain.
    EXPECT_NEAR(peakL, 0.5 * c.left, 1e-4);
    EXPECT_NEAR(peakR, 0.5 * c.right, 1e-4);
    // The buffer lives until teardown and still has frames left, so without this it would sound
    // into the next case.
    b->Stop();
  }
}

TEST_F(MixTest, EightBitStereoKeepsItsChannels) {
  auto* b = Make(Pcm(2, 44100, 8), 8);
  Fill(b, std::vector<uint8_t>{0xC0, 0x40, 0x80, 0xFF, 0x00, 0x80, 0xA0, 0x60});
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  // Four frames are stored and five are mixed, so the last pair must be silence. Samples are
  // centred on 128: 0xC0 gives (192 - 128) / 128 = 0.5, and 0x00 gives -1.
  auto out = platform::MixSoundFrames(5);
  const float expected[] = {0.5f, -0.5f, 0.0f, 127 / 128.0f, -1.0f, 0.0f, 0.25f, -0.25f, 0, 0};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
}

TEST_F(MixTest, LowerRatesAreInterpolatedAndLastLonger) {
  struct Case {
    DWORD rate;
    int stretch;
  };
  for (const Case c : {Case{22050, 2}, Case{11025, 4}}) {
    SCOPED_TRACE(c.rate);
    std::vector<int16_t> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[i] = static_cast<int16_t>(i * 256);
    auto* b = Make(Pcm(1, c.rate, 16), 200);
    Fill(b, ramp);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // Stops where the last source frame begins, since beyond it there is no next sample on the
    // ramp to interpolate towards. At 22050 Hz output frame 1 lies halfway between 0 and 256, so
    // it expects 128 / 32768.
    auto out = platform::MixSoundFrames(c.stretch * 99);
    for (int k = 0; k < c.stretch * 99; ++k) {
      EXPECT_NEAR(out[2 * k], 256.0 * k / c.stretch / 32768.0, 1e-6) << k;
    }
    EXPECT_EQ(Status(b), DWORD{DSBSTATUS_PLAYING});
    // The last source frame lasts for stretch output frames, and the buffer stops only once these
    // have passed.
    platform::AdvanceSoundClock(c.stretch);
    EXPECT_EQ(Status(b), 0u);
  }
}

TEST_F(MixTest, FrequencyChangesThePitch) {
  auto* b = Make(Pcm(1, 22050, 16), 2000, DSBCAPS_CTRLFREQUENCY);
  ASSERT_EQ(b->SetFrequency(44100), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  // At 44100 Hz each output frame uses one source frame, so 500 frames move 1000 bytes. At the
  // format's own 22050 Hz it would be 500 bytes.
  platform::AdvanceSoundClock(500);
  EXPECT_EQ(PlayCursor(b), 1000u);
}

TEST_F(MixTest, VoicesAddUpAndClipAndThePrimaryVolumeScalesAll) {
  auto* a = Make(Pcm(1, 44100, 16), 200);
  auto* b = Make(Pcm(1, 44100, 16), 200);
  Fill(a, std::vector<int16_t>(100, 24576));  // 0.75
  Fill(b, std::vector<int16_t>(100, 8192));   // 0.25
  a->Play(0, 0, DSBPLAY_LOOPING);
  b->Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_FLOAT_EQ(platform::MixSoundFrames(1)[0], 1.0f);
  // Rewritten while it plays, and the next mix already uses the new samples.
  Fill(b, std::vector<int16_t>(100, 16384));
  EXPECT_FLOAT_EQ(platform::MixSoundFrames(1)[0], 1.0f);  // 1.25 clipped

  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME;
  IDirectSoundBuffer* primary = nullptr;
  ASSERT_EQ(device_->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
  ASSERT_EQ(primary->SetVolume(-2000), DS_OK);
  // The primary gain of 0.1 applies to the sum before clipping: 1.25 * 0.1 is 0.125, while
  // clipping first would give 0.1.
  EXPECT_NEAR(platform::MixSoundFrames(1)[0], 0.125, 1e-6);
  primary->Release();
}

TEST_F(MixTest, NothingPlaysBeforePlayOrAfterRelease) {
  auto* b = Make(Pcm(1, 44100, 16), 200);
  Fill(b, std::vector<int16_t>(100, 8192));
  EXPECT_FLOAT_EQ(platform::MixSoundFrames(1)[0], 0.0f);
  b->Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_FLOAT_EQ(platform::MixSoundFrames(1)[0], 0.25f);
  // Takes b off the fixture's list, so the Release below is the only one and ends the buffer while
  // it is still playing.
  buffers_.clear();
  b->Release();
  EXPECT_FLOAT_EQ(platform::MixSoundFrames(1)[0], 0.0f);
}

}  // namespace
