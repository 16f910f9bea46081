// The sound-effect bank: table reading, the sounds by id and the stop rule.
#include "dx/dx8_sound/vornSoundEffectBank8.h"
#include "dx/dx8_sound/vornStaticSound8.h"
#include "formats/sound_table_writer.h"
#include "sound_fixture.h"

using namespace vornSDK::Sound;
using sound_test::SoundTest;
using vorn_tools::MakeSoundTable;
using vorn_tools::SoundTableRow;

using vornSDK::VTL::synchronized_ptr;

namespace {

class BankTest : public SoundTest {
 protected:
  // A one-second mono sound whose samples are all `value`.
  void WriteLevel(const std::string& name, int16_t value) {
    // A constant level makes a sound recognisable from any one of its samples, so a test can tell
    // by a single mixed frame which file is playing.
    WriteWave(name, 1, 44100, std::vector<int16_t>(44100, value));
  }
  // Mixing moves playback on by one frame, so two calls in a row read neighbouring samples and not
  // the same one.
  static int Mixed() { return Left(platform::MixSoundFrames(1))[0]; }
};

TEST_F(BankTest, RowsLoadWithWavAppendedAndLaterRowsWin) {
  WriteLevel("a.wav", 100);
  WriteLevel("b.wav", 200);
  WriteLevel("c.wav", 300);
  WriteLevel("d.WAV.wav", 400);
  for (bool scrambled : {true, false}) {
    SCOPED_TRACE(scrambled);
    // The name d.WAV finds d.WAV.wav, so just the lower-case ending counts as already there. Id 2
    // comes twice and the later row's file, at level 300, is the one heard; four rows leave three
    // sounds.
    Write("se.tbl", MakeSoundTable({{1, "a"}, {2, "b.wav"}, {2, "c"}, {4, "d.WAV"}}, scrambled));
    CSoundEffectBank bank("se.tbl", "", false, 0x80000);
    EXPECT_TRUE(bank.IsLoaded());
    EXPECT_EQ(bank.GetCount(), 3u);
    for (auto [id, level] : {std::pair{1u, 100}, {2u, 300}, {4u, 400}}) {
      CSound8* sound = bank.Find(id);
      ASSERT_NE(dynamic_cast<CStaticSound8*>(sound), nullptr) << id;
      ASSERT_TRUE(bank.Play(id, true, true));
      EXPECT_EQ(Mixed(), level) << id;
      // Stopped before the next id is played, so that each reading holds the level of one sound
      // and not a sum.
      sound->Stop(true);
    }
    EXPECT_EQ(bank.Find(3), nullptr);
  }
}

TEST_F(BankTest, PrefixIsJoinedWithoutSeparator) {
  WriteLevel("voice_a.wav", 123);
  // Prefix, name and ending are put together as they stand: voice_ and a give voice_a.wav.
  Write("vo.tbl", MakeSoundTable({{9, "a"}}));
  CSoundEffectBank bank("vo.tbl", "voice_", false, 0x80000);
  ASSERT_TRUE(bank.Play(9, false, false));
  EXPECT_EQ(Mixed(), 123);
}

TEST_F(BankTest, StopRule) {
  WriteLevel("three.wav", 1000);
  std::vector<int16_t> ramp(44100);
  // Each sample gives its own position plus one, up to 1000, so the mixed value shows where
  // playback stands.
  for (int i = 0; i < 44100; ++i) ramp[i] = static_cast<int16_t>(i % 1000 + 1);
  WriteWave("five.wav", 1, 44100, ramp);
  WriteLevel("seven.wav", 7);
  Write("se.tbl", MakeSoundTable({{3, "three"}, {5, "five"}, {7, "seven"}}));
  CSoundEffectBank bank("se.tbl", "", false, 0x80000);
  CSound8* three = bank.Find(3);
  CSound8* five = bank.Find(5);
  CSound8* seven = bank.Find(7);

  ASSERT_TRUE(bank.Play(5, false, false));
  platform::MixSoundFrames(100);
  // The current sound started again begins from its start.
  ASSERT_TRUE(bank.Play(5, false, false));
  // A hundred frames were mixed before the second start. Had the sound gone on, this frame would
  // read 101; the 1 shows that it began again.
  EXPECT_EQ(Mixed(), 1);
  // Without the stop flag other sounds keep playing; current is the last one.
  ASSERT_TRUE(bank.Play(3, false, false));
  ASSERT_TRUE(bank.Play(5, false, true));
  EXPECT_TRUE(three->IsPlaying());
  EXPECT_TRUE(five->IsPlaying());
  EXPECT_EQ(bank.GetCurrent(), 5);
  // With it the current sound stops first.
  ASSERT_TRUE(bank.Play(7, true, true));
  // The stop flag reaches the current sound alone. Sound 3 was started before 5 and is no longer
  // current, so it plays on beside 7.
  EXPECT_FALSE(five->IsPlaying());
  EXPECT_TRUE(three->IsPlaying());
  EXPECT_TRUE(seven->IsPlaying());
  EXPECT_EQ(bank.GetCurrent(), 7);
  // An unknown id changes nothing.
  EXPECT_FALSE(bank.Play(8, true, true));
  EXPECT_EQ(bank.GetCurrent(), 7);
  EXPECT_TRUE(seven->IsPlaying());
}

TEST_F(BankTest, BrokenOrMissingTablesLeaveTheBankEmpty) {
  WriteLevel("a.wav", 1);
  auto cut = MakeSoundTable({{1, "a"}, {2, "a"}});
  // Two bytes less cut into the last row. The first row is whole, yet the bank keeps none of it: a
  // table that cannot be read to its end leaves no sounds.
  cut.resize(cut.size() - 2);
  Write("cut.tbl", cut);
  auto badHeader = MakeSoundTable({{1, "a"}}, false);
  badHeader[9] = 0;  // the first column name's plain length becomes 0
  Write("header.tbl", badHeader);
  for (const char* table : {"cut.tbl", "header.tbl", "missing.tbl"}) {
    SCOPED_TRACE(table);
    CSoundEffectBank bank(table, "", false, 0x80000);
    EXPECT_FALSE(bank.IsLoaded());
    EXPECT_EQ(bank.GetCount(), 0u);
    EXPECT_EQ(bank.Find(1), nullptr);
    EXPECT_FALSE(bank.Play(1, false, false));
  }
}

TEST_F(BankTest, EmptyNamesAreSkippedAndMissingFilesAreSilent) {
  WriteLevel("a.wav", 1);
  Write("se.tbl", MakeSoundTable({{1, "a"}, {2, ""}, {3, "nowhere"}}));
  CSoundEffectBank bank("se.tbl", "", false, 0x80000);
  EXPECT_TRUE(bank.IsLoaded());
  EXPECT_EQ(bank.Find(2), nullptr);
  // A row whose file is missing still gets an entry, a null sound. Play succeeds on it and makes
  // it current, so callers need no special case, whereas an id without an entry makes Play return
  // false.
  EXPECT_NE(dynamic_cast<CNullSound8*>(bank.Find(3)), nullptr);
  EXPECT_TRUE(bank.Play(3, false, false));
  EXPECT_EQ(bank.GetCurrent(), 3);
}

TEST_F(BankTest, NothingLoadsWhileTheDeviceIsDown) {
  WriteLevel("a.wav", 1);
  Write("se.tbl", MakeSoundTable({{1, "a"}}));
  // Table and wave file are both in order, so the empty bank comes from the device being down
  // while the bank is made.
  Device().Terminate();
  CSoundEffectBank bank("se.tbl", "", false, 0x80000);
  EXPECT_EQ(bank.GetCount(), 0u);
  // Starts the device again, so that the test does not leave it shut down.
  ASSERT_TRUE(Device().Initialize(sound_test::FakeWindow(), 0));
}

// The callback is a plain function and can carry no state of its own, so it notes the sounds here.
// A test has to clear the list before it starts a visit.
std::vector<CSound8*> gVisited;
void LowerMaximum(CSound8* sound) {
  gVisited.push_back(sound);
  sound->SetMaxVolume(-1500);
}

TEST_F(BankTest, ForEachVisitsEverySoundInIdOrder) {
  WriteLevel("a.wav", 1);
  WriteLevel("b.wav", 2);
  Write("se.tbl", MakeSoundTable({{8, "b"}, {2, "a"}}));
  CSoundEffectBank bank("se.tbl", "", false, 0x80000);
  gVisited.clear();
  bank.ForEach(vornSDK::VTL::make_function_callback(&LowerMaximum));
  // The table lists 8 before 2, but the visit goes by id.
  EXPECT_EQ(gVisited, (std::vector<CSound8*>{bank.Find(2), bank.Find(8)}));
  EXPECT_EQ(bank.Find(8)->GetMaxVolume(), -1500);
  // Lowering the maximum brings the volume down with it: nothing here set the volume itself, and
  // it reads -1500 too.
  EXPECT_EQ(bank.Find(8)->GetVolume(), -1500);
}

}  // namespace
