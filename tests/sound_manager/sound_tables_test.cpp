// The effect bank and the two mapping tables: filing, lookups, volumes and
// the failures of missing or broken tables.
#include "Common/vornException.h"
#include "dx/dx8_sound/vornStaticSound8.h"
#include "sound_manager_fixture.h"

using namespace sound_manager_test;
using vorn_tools::AniSeRow;
using vorn_tools::MtaSeRow;

namespace {

// The lookup uses the low 16 bits of the motion and the low 8 bits of the value. So 0x10003 with
// 0x1FF finds the row for 3 and 0xFF, and 0x102 finds the row for 2, while 0xFE, one below a filed
// value, finds nothing.
TEST_F(SoundManagerTest, AnimationLookupKeepsTheLowBitsOfMotionAndValue) {
  TSoundManager& manager =
      Build(Join({EffectFiles(), Tables({{"hero", 3, 0xFF, 7, 1}, {"hero", 4, 2, 8, 0}}, {})}));
  struct Case {
    const char* animation;
    uint32_t motion, value;
    uint32_t se;  // 0: none
  };
  const Case cases[] = {
      {"hero", 0x10003, 0x1FF, 7}, {"hero", 3, 0xFF, 7}, {"hero", 4, 0x102, 8},
      {"hero", 3, 0xFE, 0},        {"hero", 5, 2, 0},    {"other", 3, 0xFF, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.animation << " " << c.motion << " " << c.value);
    const TAniSeRecord* record = manager.FindAnimationSe(c.animation, c.motion, c.value);
    EXPECT_EQ(record ? record->seId : 0u, c.se);
  }
  // The motion sits in the upper half and the value in the second byte, with the lowest byte left
  // zero: 3 and 0xFF make 0x3FF00.
  EXPECT_EQ(TAniSeRecord::MakeKeyWord(0x10003, 0x1FF), (3u << 16) | (0xFFu << 8));
}

// The two kinds of table settle repeated keys in opposite ways. A mapping row filed first stays,
// so the second rows with 6 are ignored; an effect row read later replaces the earlier sound of
// the same id.
TEST_F(SoundManagerTest, DuplicateMappingRowsKeepTheFirstAndEffectRowsTheLast) {
  std::vector<vorn_tools::SoundTableRow> effects = {{1, "a"}, {2, "b.wav"}, {2, "c"}};
  TSoundManager& manager = Build({{"se.tbl", vorn_tools::MakeSoundTable(effects)},
                                  {"a.wav", vorn_test::FlatWave(100)},
                                  {"b.wav", vorn_test::FlatWave(200)},
                                  {"c.wav", vorn_test::FlatWave(400)},
                                  {"AniToSeMapingTable.tbl", vorn_tools::MakeAniSeTable({{"hero", 1, 1, 5, 0}, {"hero", 1, 1, 6, 0}})},
                                  {"MtaToSeMapingTable.tbl", vorn_tools::MakeMtaSeTable({{9, 2, 5, -100, 0}, {9, 2, 6, -200, 0}})}});
  EXPECT_EQ(manager.FindAnimationSe("hero", 1, 1)->seId, 5u);
  EXPECT_EQ(manager.FindEffectSe(9, 2)->seId, 5u);
  EXPECT_EQ(manager.FindEffectSe(9, 2)->GetVolume(), -100);
  // "a" loads as "a.wav", "b.wav" as it stands; id 2 is the later row's "c".
  auto lengthOf = [&](uint32_t id) { return manager.GetEffectBank().Find(id)->GetLength(); };
  ASSERT_NE(dynamic_cast<vornSDK::Sound::CStaticSound8*>(manager.GetEffectBank().Find(1)), nullptr);
  // "c" was made four times as long as "a" (400 against 100). Had "b.wav" with its 200 stayed
  // under id 2, the ratio would be 2 and this would fail.
  EXPECT_NEAR(lengthOf(1) * 4, lengthOf(2), 1e-6);
}

// The level is (setting - 100) * 100, so 37 gives -6300 and 0 gives -10000. A setting above 100 is
// held at 0, as the 150 case shows.
TEST_F(SoundManagerTest, TheEffectLevelCapsEverySoundOfTheBank) {
  struct Case {
    uint16_t setting;
    int32_t level;
  };
  for (const Case& c : {Case{0, -10000}, Case{37, -6300}, Case{100, 0}, Case{150, 0}}) {
    SCOPED_TRACE(c.setting);
    // The level is applied to the bank when the manager is built, so each setting needs a fresh
    // one, with the old manager released before the setting changes.
    TSoundManager::Release();
    SeVolume = c.setting;
    TSoundManager& manager = BuildStandard();
        EXPECT_EQ(manager.GetEffectBank().Find(4)->GetMaxVolume(), c.level);
  }
}

// A setting of 50 gives the level -5000. Requests of 0 and 500 are louder and come down to it,
// -7000 is quieter and stays, and -20000 is raised to the floor of -10000.
TEST_F(SoundManagerTest, PlaySeClampsToTheEffectLevelAndAnswersForUnknownIds) {
  SeVolume = 50;
  TSoundManager& manager = BuildStandard();
  vornSDK::Sound::CSound8* sound = manager.GetEffectBank().Find(3);
  struct Case {
    int32_t asked, got;
  };
  for (const Case& c : {Case{0, -5000}, Case{-7000, -7000}, Case{500, -5000}, Case{-20000, -10000}}) {
    SCOPED_TRACE(c.asked);
    EXPECT_TRUE(manager.PlaySe(3, c.asked, false, true));
    EXPECT_EQ(sound->GetVolume(), c.got);
    EXPECT_TRUE(sound->IsPlaying());
  }
  EXPECT_EQ(manager.GetEffectBank().GetCurrent(), 3);
  // An unknown id is answered with false, not an exception, and must leave the current id at 3.
  EXPECT_FALSE(manager.PlaySe(999, 0, false, true));
  EXPECT_EQ(manager.GetEffectBank().GetCurrent(), 3);
}

// The last column of an animation row decides whether distance counts: value 1 has it set, value 2
// does not and plays in full even at 20. The hero's own sounds ignore distance as well.
TEST_F(SoundManagerTest, AnimationSoundsFadeWithDistanceFromTheHero) {
  TSoundManager& manager =
      Build(Join({EffectFiles(), Tables({{"wolf", 1, 1, 5, 1}, {"wolf", 1, 2, 6, 0}}, {{7, 1, 8, -300, 0}})}));
  struct Case {
    uint32_t value;
    bool hero;
    float distance;
    bool plays;
    int32_t volume;
  };
  // The two lowered volumes lie on a line falling 400 per unit of distance that reaches 0 at
  // distance 3: (5 - 3) * 400 = 800 and (7.5 - 3) * 400 = 1800. At 2 the sound is therefore still
  // at full level, and at 8 it is not played at all.
  const Case cases[] = {
      {1, false, 2.0f, true, 0},   {1, false, 5.0f, true, -800}, {1, false, 7.5f, true, -1800},
      {1, false, 8.0f, false, 0},  {1, true, 20.0f, true, 0},    {2, false, 20.0f, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " hero " << c.hero << " at " << c.distance);
    const uint32_t se = manager.FindAnimationSe("wolf", 1, c.value)->seId;
    // Several cases share one effect. Without this stop, the sound left playing by the 7.5 case
    // would make the 8.0 case look as if it had played.
    manager.GetEffectBank().Find(se)->Stop(true);
    EXPECT_EQ(manager.PlayAnimationSe("wolf", 1, c.value, c.hero, c.distance), c.plays);
    EXPECT_EQ(manager.GetEffectBank().Find(se)->IsPlaying(), c.plays);
    // The volume of a case that does not play is only a filler, since the sound keeps whatever an
    // earlier case set.
    if (c.plays) {
      EXPECT_EQ(manager.GetEffectBank().Find(se)->GetVolume(), c.volume);
    }
  }
  EXPECT_TRUE(manager.PlayEffectSe(7, 1));
  EXPECT_EQ(manager.GetEffectBank().Find(8)->GetVolume(), -300);
  EXPECT_FALSE(manager.PlayEffectSe(7, 2));
}

// Each pass removes one table and expects an exception whose text contains its name. There is no
// release between the attempts, so a failed build must leave nothing behind that the next call
// would hand out.
TEST_F(SoundManagerTest, AMissingMappingTableRaisesNamingItAndTheNextCallTriesAgain) {
  const auto effects = EffectFiles();
  for (const char* missing : {"AniToSeMapingTable.tbl", "MtaToSeMapingTable.tbl"}) {
    SCOPED_TRACE(missing);
    vorn_test::SoundFiles files = Join({effects, Tables({{"hero", 1, 1, 5, 0}}, {{1, 1, 1, 0, 0}})});
    std::erase_if(files, [&](const auto& f) { return f.first == missing; });
    ASSERT_TRUE(world.Mount(files));
    try {
      GetSoundManager();
      // Reached only when the build raised nothing; the failure is recorded and the loop goes on
      // to the other table.
      ADD_FAILURE() << "built without " << missing;
    } catch (const vornSDK::Common::CException& e) {
      EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
  }
  // With both tables back the same call must succeed, and the lookup below then gets the manager
  // built here.
  Build(Join({effects, Tables({{"hero", 1, 1, 5, 0}}, {})}));
  EXPECT_NE(GetSoundManager()->FindAnimationSe("hero", 1, 1), nullptr);
}

// The empty name works as an end mark, not as a row to skip: the third row is valid in itself but
// is never filed, so the table holds one entry.
TEST_F(SoundManagerTest, ARowWithAnEmptyNameEndsTheTableAndTheRowsBeforeItStay) {
  TSoundManager& manager = Build(
      Join({EffectFiles(), Tables({{"hero", 1, 1, 5, 0}, {"", 1, 2, 6, 0}, {"hero", 1, 3, 7, 0}}, {})}));
  EXPECT_NE(manager.FindAnimationSe("hero", 1, 1), nullptr);
  EXPECT_EQ(manager.FindAnimationSe("hero", 1, 3), nullptr);
  EXPECT_EQ(manager.GetAnimationTable().size(), 1u);
}

// Unlike the mapping tables, se.tbl may be absent: the manager is still built, and asking for an
// effect answers false.
TEST_F(SoundManagerTest, AMissingEffectTableLeavesTheBankEmpty) {
  vorn_test::SoundFiles files = Join({EffectFiles(), Tables({}, {})});
  std::erase_if(files, [](const auto& f) { return f.first == "se.tbl"; });
  TSoundManager& manager = Build(files);
  EXPECT_EQ(manager.GetEffectBank().GetCount(), 0u);
  EXPECT_FALSE(manager.PlaySe(1, 0, false, true));
}

}  // namespace
