// Wave formats, the silent sound, the probe of sound files and the loader's
// choice between static, streamed and silent sounds.
#include <typeinfo>

#include "dx/dx8_sound/vornDSoundSupport8.h"
#include "dx/dx8_sound/vornStaticSound8.h"
#include "dx/dx8_sound/vornStreamSound8.h"
#include "formats/hostile_files.h"
#include "sound_fixture.h"

using namespace vornSDK::Sound;
using sound_test::SoundTest;
using vorn_tools::Bytes;
using vorn_tools::MakeRiffFile;
using vorn_tools::MakeWaveFormatBody;
using vorn_tools::RiffChunk;

using vornSDK::VTL::synchronized_ptr;

namespace {

// Checks the derived fields of a built format and the time computed from them. Stereo at 22050 Hz
// and 8 bits has 2 bytes per frame and 44100 bytes per second, so 44100 bytes last 1000 ms.
TEST(WaveFormatTest, BuildsChecksAndMeasures) {
  const WAVEFORMATEX f = MakeWaveFormat(2, 22050, 8);
  EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(f.nBlockAlign, 2);
  EXPECT_EQ(f.nAvgBytesPerSec, 44100u);
  EXPECT_EQ(f.cbSize, 0);
  EXPECT_DOUBLE_EQ(BytesToMilliseconds(f, 44100), 1000.0);
  EXPECT_DOUBLE_EQ(BytesToMilliseconds(MakeWaveFormat(2, 44100, 16), 1764000), 10000.0);
  WAVEFORMATEX zero{};
  // A format without any rate gives a length of 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(BytesToMilliseconds(zero, 1000), 0.0);
  WAVEFORMATEX noByteRate = MakeWaveFormat(1, 11025, 16);
  noByteRate.nAvgBytesPerSec = 0;
  // With the byte rate missing, it has to come from the other fields: 11025 frames of 2 bytes are
  // 22050 bytes per second, so 22050 bytes last 1000 ms.
  EXPECT_DOUBLE_EQ(BytesToMilliseconds(noByteRate, 22050), 1000.0);

  struct Case {
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    bool supported;
  };
  // Each refused case has one field out of range and the others valid: 3 channels, 48000 Hz, 24
  // bits and 0 channels. A failure therefore points to a single check.
  for (const Case& c : {Case{1, 11025, 8, true}, Case{2, 44100, 16, true}, Case{1, 22050, 16, true},
                        Case{3, 22050, 16, false}, Case{1, 48000, 16, false}, Case{2, 22050, 24, false},
                        Case{0, 22050, 16, false}}) {
    EXPECT_EQ(IsSupportedWaveFormat(MakeWaveFormat(c.channels, c.rate, c.bits)), c.supported)
        << c.channels << " " << c.rate << " " << c.bits;
  }
}

// The setters are called first with values other than zero, so the zeros read afterwards show that
// nothing was stored. Play(true) does not make it loop either, and SetVolume returns 0 instead of
// the value asked for.
TEST(NullSoundTest, AnswersNothingToEverything) {
  CNullSound8 sound("reason");
  sound.Play();
  sound.Play(true);
  sound.Stop(true);
  sound.Rewind();
  sound.SetMinVolume(-100);
  sound.SetMaxVolume(-50);
  sound.SetPan(300);
  EXPECT_EQ(sound.SetVolume(-5000), 0);
  EXPECT_EQ(sound.GetVolume(), 0);
  EXPECT_EQ(sound.GetMinVolume(), 0);
  EXPECT_EQ(sound.GetMaxVolume(), 0);
  EXPECT_EQ(sound.GetPan(), 0);
  EXPECT_EQ(sound.GetStatus(), 0u);
  EXPECT_DOUBLE_EQ(sound.GetLength(), 0.0);
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_FALSE(sound.IsLooping());
}

// Probing means writing a file into the temporary folder and building a descriptor from its name.
// The fixture's running device is needed for that, as a descriptor finds nothing while it is down.
class ProbeTest : public SoundTest {
 protected:
  CSoundDescriptor8 Probe(const std::string& name, const Bytes& bytes) {
    Write(name, bytes);
    return CSoundDescriptor8(name, false);
  }
  // Filler for chunk bodies. The probe tests check sizes and offsets, not the sound itself.
  static Bytes Pcm(size_t n) { return Bytes(n, 0x80); }
};

// A file that is readable but lacks a needed chunk, or is missing altogether, is
// DSFMT_INVALIDFILE. One that is damaged, too short, of another type or in an unsupported format
// is DSFMT_UNKNOWN. Chunk order, odd chunk sizes and a longer format chunk must not matter.
TEST_F(ProbeTest, KindsOfFiles) {
  const Bytes fmt = MakeWaveFormatBody(1, 22050, 8);
  struct Case {
    const char* name;
    Bytes file;
    uint32_t kind;
  };
  Bytes fmtOnly = MakeRiffFile({{"fmt ", fmt}});
  Bytes cutInHeader = MakeRiffFile({{"fmt ", fmt}, {"data", Pcm(40)}});
  // The RIFF header takes 12 bytes, the format chunk 8 + 16, and the last 6 are the data chunk's
  // id and half of its 4-byte size.
  cutInHeader.resize(12 + 8 + 16 + 6);  // inside the data chunk's size
  Bytes notWave = MakeRiffFile({{"fmt ", fmt}, {"data", Pcm(40)}}, "AVI ");
  Bytes tiny = MakeRiffFile({{"fmt ", fmt}, {"data", {}}});
  // The whole file would have 44 bytes. Cut to 34 it ends inside the format body and is also one
  // byte below the smallest size the probe looks into.
  tiny.resize(34);
  Bytes cutInData = MakeRiffFile({{"fmt ", fmt}, {"data", Pcm(400)}});
  // A single missing byte is enough: the chunk still announces 400 bytes, but the file holds 399.
  cutInData.resize(cutInData.size() - 1);
  const Case cases[] = {
      {"plain.wav", MakeRiffFile({{"fmt ", fmt}, {"data", Pcm(40)}}), DSFMT_WAVE},
      {"data_first.wav", MakeRiffFile({{"data", Pcm(41)}, {"LIST", Pcm(3)}, {"fmt ", fmt}}), DSFMT_WAVE},
      {"long_fmt.wav", MakeRiffFile({{"fmt ", MakeWaveFormatBody(1, 22050, 8, 1, 30)}, {"data", Pcm(40)}}),
       DSFMT_WAVE},
      {"odd_chunk.wav", MakeRiffFile({{"fmt ", fmt}, {"junk", Pcm(5)}, {"data", Pcm(40)}}), DSFMT_WAVE},
      {"fmt_only.wav", fmtOnly, DSFMT_INVALIDFILE},
      {"cut_in_header.wav", cutInHeader, DSFMT_UNKNOWN},
      {"cut_in_data.wav", cutInData, DSFMT_UNKNOWN},
      {"48k.wav", MakeRiffFile({{"fmt ", MakeWaveFormatBody(1, 48000, 16)}, {"data", Pcm(40)}}), DSFMT_UNKNOWN},
      {"3ch.wav", MakeRiffFile({{"fmt ", MakeWaveFormatBody(3, 22050, 16)}, {"data", Pcm(42)}}), DSFMT_UNKNOWN},
      {"24bit.wav", MakeRiffFile({{"fmt ", MakeWaveFormatBody(1, 22050, 24)}, {"data", Pcm(42)}}), DSFMT_UNKNOWN},
      {"not_wave.wav", notWave, DSFMT_UNKNOWN},
      {"34_bytes.wav", tiny, DSFMT_UNKNOWN},
      {"text.wav", vorn_tools::ToBytes("this is neither a wave nor an ogg file at all"), DSFMT_UNKNOWN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CSoundDescriptor8 d = Probe(c.name, c.file);
    EXPECT_EQ(d.kind, c.kind);
    // The open stream is handed on only with a usable file. For the refused kinds the descriptor
    // keeps none.
    EXPECT_EQ(static_cast<bool>(d.stream), c.kind == DSFMT_WAVE);
  }
  EXPECT_EQ(CSoundDescriptor8("missing.wav", false).kind, uint32_t{DSFMT_INVALIDFILE});
}

TEST_F(ProbeTest, WaveSizesAndOffsets) {
  const Bytes fmt = MakeWaveFormatBody(2, 44100, 16);
  const CSoundDescriptor8 usual = Probe("usual.wav", MakeRiffFile({{"fmt ", fmt}, {"data", Pcm(400)}}));
  EXPECT_EQ(usual.dataSize, 400u);
  // RIFF header 12, format chunk header 8 and body 16, data chunk header 8: the samples start at
  // byte 44.
  EXPECT_EQ(usual.dataOffset, 12u + 8 + 16 + 8);
  EXPECT_EQ(usual.format.nChannels, 2);
  EXPECT_EQ(usual.format.nAvgBytesPerSec, 176400u);
  // The data chunk before the format: its samples are skipped, pad byte included.
  const CSoundDescriptor8 early = Probe("early.wav", MakeRiffFile({{"data", Pcm(41)}, {"fmt ", fmt}}));
  EXPECT_EQ(early.kind, uint32_t{DSFMT_WAVE});
  // The size is the 41 bytes the chunk announces, without the pad byte that follows an odd chunk.
  // The samples start after the RIFF header and one chunk header, 12 + 8 = 20.
  EXPECT_EQ(early.dataSize, 41u);
  EXPECT_EQ(early.dataOffset, 20u);
  // A format tag other than PCM is rebuilt as PCM.
  const CSoundDescriptor8 tagged =
      Probe("tagged.wav", MakeRiffFile({{"fmt ", MakeWaveFormatBody(1, 11025, 8, 3)}, {"data", Pcm(10)}}));
  EXPECT_EQ(tagged.kind, uint32_t{DSFMT_WAVE});
  EXPECT_EQ(tagged.format.wFormatTag, WAVE_FORMAT_PCM);
  // 35 bytes pass the size test.
  Bytes small = MakeRiffFile({{"junk", Pcm(14)}});  // 34 bytes
  EXPECT_EQ(Probe("34.wav", small).kind, uint32_t{DSFMT_UNKNOWN});
  // The extra byte lifts the file over the size test, so its chunks are now read. There is neither
  // a format nor a data chunk among them, and the answer changes from unknown to invalid.
  small.push_back(0);
  EXPECT_EQ(Probe("35.wav", small).kind, uint32_t{DSFMT_INVALIDFILE});
}

TEST_F(ProbeTest, OggIsRecognisedByContent) {
  const auto samples = sound_test::Sine(5000, 440, 22050, 8000);
  WriteOgg("really_ogg.wav", 1, 22050, samples);
  const CSoundDescriptor8 d("really_ogg.wav", false);
  EXPECT_EQ(d.kind, uint32_t{DSFMT_OGG});
  // The size is that of the decoded samples, 5000 frames of 2 bytes, and not that of the file. The
  // loader compares this number with its limit.
  EXPECT_EQ(d.dataSize, 2u * 5000);
  EXPECT_EQ(d.dataOffset, 0u);
  EXPECT_EQ(d.format.wBitsPerSample, 16);
  EXPECT_EQ(d.format.nSamplesPerSec, 22050u);

  WriteWave("really_wav.ogg", 1, 22050, samples);
  // The other way round as well: the extension plays no part in the choice.
  EXPECT_EQ(CSoundDescriptor8("really_wav.ogg", false).kind, uint32_t{DSFMT_WAVE});

  WriteOgg("48k.ogg", 1, 48000, sound_test::Sine(4800, 440, 48000, 8000));
  // The limits on the format hold for Ogg as they do for WAV, so 48000 Hz is refused.
  EXPECT_EQ(CSoundDescriptor8("48k.ogg", false).kind, uint32_t{DSFMT_UNKNOWN});
}

TEST_F(ProbeTest, IntroPartIsTheFileWithAnUnderscore) {
  WriteWave("song.wav", 1, 22050, std::vector<int16_t>(100, 1));
  // Probed before the intro file is written, so asking for an intro that does not exist just
  // leaves the member empty.
  const CSoundDescriptor8 alone("song.wav", true);
  EXPECT_FALSE(alone.intro);
  WriteWave("_song.wav", 1, 22050, std::vector<int16_t>(30, 2));
  const CSoundDescriptor8 both("song.wav", true);
  ASSERT_TRUE(both.intro);
  // The intro has a descriptor of its own: 30 samples of 2 bytes make 60.
  EXPECT_EQ(both.intro->dataSize, 60u);
  // The intro file exists by now, but it is looked for only when asked for.
  EXPECT_FALSE(CSoundDescriptor8("song.wav", false).intro);
}

TEST_F(ProbeTest, NothingIsFoundWhileTheDeviceIsDown) {
  WriteWave("song.wav", 1, 22050, std::vector<int16_t>(100, 1));
  // The file is there and valid. Only the device is taken down, and the probe then answers as it
  // does for a missing file.
  Device().Terminate();
  EXPECT_EQ(CSoundDescriptor8("song.wav", false).kind, uint32_t{DSFMT_INVALIDFILE});
  auto sound = Device().LoadSound("song.wav", false, 0x80000);
  EXPECT_NE(dynamic_cast<CNullSound8*>(sound.get()), nullptr);
  ASSERT_TRUE(Device().Initialize(sound_test::FakeWindow(), 0));
}

// A sound is static only if its decoded size is below the limit and no intro is asked for. The Ogg
// file decodes to 1000 samples of 2 bytes, so a limit of 2001 gives a static sound and 2000 a
// streamed one. Files the probe refuses give a null sound, with or without an intro.
TEST_F(ProbeTest, LoaderChoosesTheKindOfSound) {
  WriteOgg("ogg.ogg", 1, 22050, sound_test::Sine(1000, 440, 22050, 8000));  // 2000 bytes
  WriteWave("tiny.wav", 1, 22050, std::vector<int16_t>(10, 1));
  WriteWave("_tiny.wav", 1, 22050, std::vector<int16_t>(10, 1));
  Write("junk.wav", vorn_tools::ToBytes("junk junk junk junk junk junk junk junk"));
  Write("fmt_only.wav", MakeRiffFile({{"fmt ", MakeWaveFormatBody(1, 22050, 8)}}));
  Write("cut.wav", vorn_tools::CutWaveFile(20000));
  Bytes cutOgg = vorn_tools::EncodeOggVorbis(1, 22050, sound_test::Sine(20000, 440, 22050, 8000));
  // Two thirds of the bytes keep the start of the stream and lose its end.
  cutOgg.resize(cutOgg.size() * 2 / 3);
  Write("cut.ogg", cutOgg);
  struct Case {
    const char* name;
    bool intro;
    uint32_t limit;
    // A reference, because type_info objects cannot be copied. What typeid returns lives until the
    // program ends.
    const std::type_info& type;
  };
  const Case cases[] = {
      {"ogg.ogg", false, 2001, typeid(CStaticSound8)},
      {"ogg.ogg", false, 2000, typeid(CStreamSound8)},  // at the limit: streamed
      {"tiny.wav", false, 0x80000, typeid(CStaticSound8)},
      {"tiny.wav", true, 0x80000, typeid(CStreamSound8)},  // an intro always streams
      {"junk.wav", false, 0x80000, typeid(CNullSound8)},
      {"fmt_only.wav", false, 0x80000, typeid(CNullSound8)},
      {"missing.wav", true, 0x80000, typeid(CNullSound8)},
      {"cut.wav", false, 0x80000, typeid(CNullSound8)},  // cut inside its samples
      {"cut.wav", true, 0x80000, typeid(CNullSound8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.intro << " " << c.limit);
    auto sound = Device().LoadSound(c.name, c.intro, c.limit);
    // Has to stop the test here, since the typeid below dereferences the pointer.
    ASSERT_TRUE(sound);
    // Compares the exact dynamic type, where a dynamic_cast would also accept a derived class.
    EXPECT_EQ(typeid(*sound.get()), c.type);
    // Whatever it is, it plays.
    EXPECT_NO_THROW(sound->Play());
    EXPECT_NO_THROW(sound->Stop(true));
  }
  // An Ogg file cut short still plays what it holds, or nothing.
  for (const bool intro : {false, true}) {
    // The kind of sound is left open for this file. The test asks only for an object that plays
    // and stops without raising.
    auto sound = Device().LoadSound("cut.ogg", intro, 0x80000);
    ASSERT_TRUE(sound);
    EXPECT_NO_THROW(sound->Play());
    EXPECT_NO_THROW(sound->Stop(true));
  }
}

}  // namespace
