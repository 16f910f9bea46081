// Static sounds from WAV and Ogg Vorbis: what they play, their controls, and
// the files they refuse.
#include <vorbis/vorbisfile.h>

#include "Common/vornBasicFile.h"
#include "Common/vornException.h"
#include "dx/dx8_sound/vornStaticSound8.h"
#include "sound_fixture.h"

using namespace vornSDK::Sound;
using sound_test::Sine;
using sound_test::SoundTest;
using vorn_tools::Bytes;
using vorn_tools::MakeRiffFile;
using vorn_tools::MakeWaveFormatBody;

using vornSDK::VTL::synchronized_ptr;

namespace {

// Gets its sounds in two ways. Load goes through the device's loader, as a program would, and
// Describe goes around the probe to reach the checks in the sound's own constructor.
class StaticSoundTest : public SoundTest {
 protected:
  synchronized_ptr<CSound8> Load(const std::string& name) {
    // The limit of 0x80000 is 524288 bytes, far above anything these tests load, so every accepted
    // file becomes a static sound.
    auto sound = Device().LoadSound(name, false, 0x80000);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_NE(dynamic_cast<CStaticSound8*>(sound.get()), nullptr) << name;
    return sound;
  }

  // A descriptor that hands the file to the sound as the given kind, as the
  // probe would, so that the sound's own checks are reached.
  CSoundDescriptor8 Describe(const std::string& name, const Bytes& bytes, uint32_t kind) {
    Write(name, bytes);
    CSoundDescriptor8 d;
    d.kind = kind;
    auto* file = new vornSDK::Common::CBasicFile(name);
    // The descriptor owns the file from here on, and the raw pointer serves only to open it. The
    // format and sizes stay unfilled, so the sound has to read them from the file.
    d.stream.reset(file);
    EXPECT_TRUE(file->Open(true, GENERIC_READ, FILE_SHARE_READ));
    return d;
  }
};

TEST_F(StaticSoundTest, WaveSinePlaysAtItsGainAndPan) {
  const auto sine = Sine(4410, 441, 44100, 16384);
  WriteWave("sine.wav", 1, 44100, sine);
  auto sound = Load("sine.wav");
  struct Case {
    int32_t volume, pan;
    double left, right;
  };
  // Volume and pan count in hundredths of a decibel: -600 is -6 dB, a factor of 10^(-6/20) =
  // 10^-0.3, about 0.501, and 1000 of pan is a cut of 10 dB, about 0.316. A positive pan lowers
  // the left side and a negative one the right. With -600 and 1000 the left side therefore gets
  // about 0.158 and the right 0.501.
  const double g600 = std::pow(10.0, -0.3), g1000 = std::pow(10.0, -0.5);
  for (const Case& c : {Case{0, 0, 1, 1}, Case{-600, 0, g600, g600}, Case{-600, 1000, g600 * g1000, g600},
                        Case{0, -1000, 1, g1000}}) {
    SCOPED_TRACE(testing::Message() << c.volume << " " << c.pan);
    EXPECT_EQ(sound->SetVolume(c.volume), c.volume);
    sound->SetPan(c.pan);
    EXPECT_EQ(sound->GetVolume(), c.volume);
    EXPECT_EQ(sound->GetPan(), c.pan);
    // Rewinds, so that every case is compared from the first sample and not from where the last
    // one stopped.
    sound->Stop(true);
    sound->Play();
    EXPECT_TRUE(sound->IsPlaying());
    const auto out = platform::MixSoundFrames(300);
    for (int k = 0; k < 300; ++k) {
      ASSERT_NEAR(out[2 * k], sine[k] / 32768.0 * c.left, 1e-6) << k;
      ASSERT_NEAR(out[2 * k + 1], sine[k] / 32768.0 * c.right, 1e-6) << k;
    }
  }
  // 4410 frames at 44100 Hz are 100 ms.
  EXPECT_DOUBLE_EQ(sound->GetLength(), 100.0);
}

TEST_F(StaticSoundTest, PlaysOnceLoopsStopsAndRewinds) {
  std::vector<int16_t> ramp(100);
  // Frame i holds the value i + 1, so each mixed sample tells where the cursor stood, and 0 can
  // only mean silence.
  for (int i = 0; i < 100; ++i) ramp[i] = static_cast<int16_t>(i + 1);
  WriteWave("ramp.wav", 1, 44100, ramp);
  auto sound = Load("ramp.wav");
  EXPECT_FALSE(sound->IsLooping());
  sound->Play(true);  // stores the flag and starts
  EXPECT_TRUE(sound->IsLooping());
  EXPECT_EQ(sound->GetStatus(), DWORD{DSBSTATUS_PLAYING | DSBSTATUS_LOOPING});
  auto left = Left(platform::MixSoundFrames(250));
  // 250 frames are two whole rounds and half of a third, which leaves the cursor at frame 50.
  for (int k = 0; k < 250; ++k) ASSERT_EQ(left[k], k % 100 + 1) << k;

  sound->Stop(false);  // keeps the cursor
  EXPECT_FALSE(sound->IsPlaying());
  // Mixing a stopped sound gives silence and does not move the cursor, so the next Play goes on
  // with frame 50, whose value is 51.
  EXPECT_EQ(Left(platform::MixSoundFrames(1))[0], 0);
  sound->Play();
  EXPECT_EQ(Left(platform::MixSoundFrames(1))[0], 51);
  sound->Rewind();  // keeps playing, from the start
  EXPECT_EQ(Left(platform::MixSoundFrames(2)), (std::vector<int>{1, 2}));

  sound->Play(false);  // once, from where it stands
  left = Left(platform::MixSoundFrames(100));
  // Two frames were played since the rewind, so 98 are left: index 97 is the last one, with the
  // value 100, and silence follows.
  EXPECT_EQ(left[97], 100);
  EXPECT_EQ(left[98], 0);
  EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(StaticSoundTest, EightBitAndStereoAndDataBeforeFormat) {
  Bytes eight = {0x80, 0xC0, 0xFF, 0x40};
  Write("eight.wav", vorn_tools::MakePcmWave(1, 22050, 8, eight));
  auto sound = Load("eight.wav");
  // The source has half the output rate, so every second output frame falls between two source
  // frames and is interpolated. 0x80 is zero and 0xC0 is 64 of 128 above it, or 0.5, which puts
  // the frame between them at 0.25.
  sound->Play();
  const auto out = platform::MixSoundFrames(4);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[2], 0.25f);  // halfway to 0xC0
  EXPECT_FLOAT_EQ(out[4], 0.5f);
  sound->Stop(true);

  std::vector<int16_t> stereo = {100, -100, 200, -200, 300, -300};
  const Bytes pcm = vorn_tools::Pcm16Bytes(stereo);
  const Bytes fmt = MakeWaveFormatBody(2, 44100, 16);
  // The LIST chunks have odd sizes, 5 here and 3 below, so a reader that forgets the pad byte
  // misses the chunk that follows.
  Write("usual.wav", MakeRiffFile({{"fmt ", fmt}, {"LIST", Bytes(5, 'x')}, {"data", pcm}}));
  Write("early.wav", MakeRiffFile({{"data", pcm}, {"LIST", Bytes(3, 'x')}, {"fmt ", fmt}}));
  for (const char* name : {"usual.wav", "early.wav"}) {
    SCOPED_TRACE(name);
    auto s = Load(name);
    s->Play();
    const auto mixed = platform::MixSoundFrames(3);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(std::lround(mixed[i] * 32768), stereo[i]);
    s->Stop(true);
  }
}

TEST_F(StaticSoundTest, OggIsDecodedWholeAtLoad) {
  const auto sine = Sine(22050, 441, 22050, 16384, 2);
  WriteOgg("sine.ogg", 2, 22050, sine);
  // The reference decode straight from vorbisfile.
  std::vector<int16_t> reference;
  {
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen((dir_.Native() + "sine.ogg").c_str(), &vf), 0);
    char block[4096];
    int link = 0;
    long got;
    // ov_read is asked for little-endian, signed 16-bit samples and returns a count of bytes,
    // hence the division by 2. Zero is the end of the stream and a negative value an error; both
    // end the loop, and the size check below catches a decode that came out short.
    while ((got = ov_read(&vf, block, sizeof block, 0, 2, 1, &link)) > 0) {
      const auto* s = reinterpret_cast<const int16_t*>(block);
      reference.insert(reference.end(), s, s + got / 2);
    }
    ov_clear(&vf);
  }
  // Must hold before the comparison, which indexes the reference directly.
  ASSERT_EQ(reference.size(), sine.size());
  auto sound = Load("sine.ogg");
  EXPECT_NEAR(sound->GetLength(), 1000.0, 1e-9);
  sound->Play();
  const auto out = platform::MixSoundFrames(2000);  // 1000 source frames at 44100
  double peak = 0;
  for (int k = 0; k < 2000; k += 2) {
    // Output frame k is source frame k / 2, whose left sample sits at 2 * (k / 2) = k in the
    // interleaved reference and its right one at k + 1. The odd output frames are interpolated and
    // are left out.
    ASSERT_NEAR(out[2 * k], reference[k] / 32768.0, 1e-6) << k;  // even frames fall on source frames
    ASSERT_NEAR(out[2 * k + 1], reference[k + 1] / 32768.0, 1e-6) << k;
    peak = std::max(peak, std::abs(double(out[2 * k])));
  }
  EXPECT_NEAR(peak, 0.5, 0.05);  // lossy, but the amplitude holds
}

// Follows one sound through a series of windows, so each step depends on the volume and the limits
// the previous one left.
TEST_F(StaticSoundTest, VolumeWindow) {
  WriteWave("w.wav", 1, 44100, std::vector<int16_t>(100, 1));
  auto s = Load("w.wav");
  EXPECT_EQ(s->GetMinVolume(), -10000);
  EXPECT_EQ(s->GetMaxVolume(), 0);
  EXPECT_EQ(s->SetVolume(5), 0);
  EXPECT_EQ(s->SetVolume(-20000), -10000);
  EXPECT_EQ(s->GetVolume(), -10000);

  s->SetVolume(0);
  // Lowering the maximum pulls down a volume that is above it at once, without a call to
  // SetVolume.
  s->SetMaxVolume(-3000);
  EXPECT_EQ(s->GetVolume(), -3000);
  EXPECT_EQ(s->GetMaxVolume(), -3000);
  EXPECT_EQ(s->SetVolume(0), -3000);

  s->SetVolume(-5000);
  // The volume of -5000 lies below the new minimum, so it is adjusted while the old window from
  // -10000 to -3000 still applies. Afterwards the minimum of -2000 is above the maximum of -3000.
  s->SetMinVolume(-2000);
  EXPECT_EQ(s->GetVolume(), -3000);  // raised to -2000, clamped by the old window's maximum
  s->SetMaxVolume(0);
  s->SetMinVolume(-10000);
  s->SetVolume(-1000);
  s->SetMinVolume(-2000);
  // The volume already lies between -2000 and 0, so the new minimum leaves it alone.
  EXPECT_EQ(s->GetVolume(), -1000);
  EXPECT_EQ(s->GetMinVolume(), -2000);

  // An inverted window: above the maximum gives the maximum, anything else the minimum.
  s->SetMaxVolume(-4000);
  s->SetMinVolume(-1000);
  // Lowering the maximum to -4000 took the volume down from -1000. The new minimum then raises it
  // to -1000 again, but the old maximum brings it back to -4000.
  EXPECT_EQ(s->GetVolume(), -4000);
  EXPECT_EQ(s->SetVolume(-500), -4000);
  // The maximum is tested first. -6000 is not above -4000, so the minimum decides, and -1000 is
  // above the volume asked for and above the maximum too.
  EXPECT_EQ(s->SetVolume(-6000), -1000);
}

// The constructor does not raise on a file it cannot use; it leaves the sound without a buffer.
// Calls that need the buffer raise then, while the volume limits and the loop flag can still be
// read.
TEST_F(StaticSoundTest, RefusedFilesLeaveASoundWithoutBuffer) {
  const Bytes fmt = MakeWaveFormatBody(1, 22050, 16);
  const Bytes pcm(40, 0);
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
      {"not_wave", MakeRiffFile({{"fmt ", fmt}, {"data", pcm}}, "AVI ")},
      {"48k", MakeRiffFile({{"fmt ", MakeWaveFormatBody(1, 48000, 16)}, {"data", pcm}})},
      {"24bit", MakeRiffFile({{"fmt ", MakeWaveFormatBody(1, 22050, 24)}, {"data", Bytes(42, 0)}})},
      {"no_data", MakeRiffFile({{"fmt ", fmt}})},
      {"no_fmt", MakeRiffFile({{"data", pcm}})},
      {"empty_data_after_fmt", MakeRiffFile({{"fmt ", fmt}, {"data", {}}})},
      {"empty_data_before_fmt", MakeRiffFile({{"data", {}}, {"fmt ", fmt}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each file is announced as DSFMT_WAVE whatever it holds, so it is the sound itself that has
    // to refuse it.
    CStaticSound8 sound(Describe(std::string(c.name) + ".wav", c.file, DSFMT_WAVE));
    EXPECT_FALSE(sound.HasBuffer());
    EXPECT_THROW(sound.Play(), vornSDK::Common::CNullPointerException);
    EXPECT_THROW(sound.GetVolume(), vornSDK::Common::CNullPointerException);
    EXPECT_EQ(sound.GetMinVolume(), -10000);
    EXPECT_FALSE(sound.IsLooping());
  }
  CStaticSound8 ogg(Describe("48k_copy.ogg", vorn_tools::EncodeOggVorbis(1, 48000, Sine(4800, 440, 48000, 8000)),
                             DSFMT_OGG));
  EXPECT_FALSE(ogg.HasBuffer());
  // A default descriptor names no file at all, and the result is the same sound without a buffer.
  CStaticSound8 unknown(CSoundDescriptor8{});
  EXPECT_FALSE(unknown.HasBuffer());
}

}  // namespace
