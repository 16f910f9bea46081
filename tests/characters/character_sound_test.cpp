// Motion sounds that fade with the distance from the hero, and the voice bank
// a character plays its voices from, over the sound device on the manual
// clock.
#include <gtest/gtest.h>

#include "Animation/TAniKey.h"
#include "Animation/TAnimationList.h"
#include "Event/TEventManager.h"
#include "Global/Settings.h"
#include "character_fixture.h"
#include "sound_manager/sound_manager_fixture.h"

namespace character_test {
namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;
using sound_manager_test::EffectFiles;
using sound_manager_test::Join;
using sound_manager_test::Tables;

class CharacterSoundTest : public sound_manager_test::SoundManagerTest {
 protected:
  void SetUp() override {
    SoundManagerTest::SetUp();
    ResetCharacterWorld();
    scene = CreateFrame("Scene", vorn_test::Identity());
    mesh = MotionMesh({4, 4, 4});
    // Motion 2 of "hero.ani": key 1 fades with the distance, key 2 does not.
    vorn_test::SoundFiles voices = {{"character00.tbl", vorn_tools::MakeSoundTable({{201, "se05"}, {202, "se06"}})},
                                    {"other.tbl", vorn_tools::MakeSoundTable({{201, "se07"}})}};
    Build(Join({EffectFiles(), Tables({{"hero.ani", 2, 1, 3, 1}, {"hero.ani", 2, 2, 4, 0}}, {}), voices}));
    hero = MakeCharacter(scene, {0, 0, 0}, 0.5f, 2, &mesh, {}, "hero.ani");
    hero->GetMainMesh()->motion = 2;
    GetEventManager()->SetHero(hero);
  }
  void TearDown() override {
    hero.reset();
    ResetCharacterWorld();
    SoundManagerTest::TearDown();
  }
  Sound::CSound8& Se(uint32_t id) { return *GetSoundManager()->GetEffectBank().Find(id); }

  // Before the hero: its state writes here until the hero goes.
  std::vector<std::string> trace;
  smart_ptr<CFrame> scene;
  CMesh8 mesh;
  smart_ptr<TCharacter> hero;
};

TEST_F(CharacterSoundTest, APositionalMotionSoundFadesFromThreeToEightUnitsAway) {
  struct Case {
    float distance;
    bool played;
    int32_t volume;
  };
  const Case cases[] = {{2.99f, true, 0}, {3.0f, true, 0}, {5.5f, true, -1000}, {7.5f, true, -1800},
                        {8.0f, false, 0}};
  for (const Case& c : cases) {
    auto monster = MakeCharacter(scene, {0, 0, c.distance}, 0.5f, 3, &mesh, {}, "hero.ani");
    monster->GetMainMesh()->motion = 2;
    Se(3).Stop(true);
    Se(3).SetVolume(-5000);
    monster->PlayAnimationSe({1});
    EXPECT_EQ(Se(3).IsPlaying(), c.played) << c.distance;
    EXPECT_EQ(Se(3).GetVolume(), c.played ? c.volume : -5000) << c.distance;
  }
}

TEST_F(CharacterSoundTest, TheHerosOwnAndUnflaggedSoundsPlayAtFullVolume) {
  auto far = MakeCharacter(scene, {0, 0, 20}, 0.5f, 3, &mesh, {}, "hero.ani");
  far->GetMainMesh()->motion = 2;
  Se(3).SetVolume(-5000);
  hero->PlayAnimationSe({1});
  EXPECT_EQ(Se(3).GetVolume(), 0);
  Se(4).SetVolume(-5000);
  far->PlayAnimationSe({0x102});  // only the low byte names the key
  EXPECT_EQ(Se(4).GetVolume(), 0);
  EXPECT_TRUE(Se(4).IsPlaying());
}

TEST_F(CharacterSoundTest, APlaySeKeyOnAHeldLastFrameSoundsOnEveryFrameItIsHeld) {
  smart_ptr<TPlaySe> key(new TPlaySe);
  key->frames[3] = {1};  // the last of motion 2's four frames
  hero->GetAnimationList().motions.assign(3, {});
  hero->GetAnimationList().motions[2].push_back(key);
  CMesh8& body = *hero->GetMainMesh();
  body.SetFrame(2);
  hero->ApplyAnimationKeys();
  EXPECT_FALSE(Se(3).IsPlaying());
  body.NextFrame(false);
  for (int held = 0; held < 3; ++held) {
    Se(3).Stop(true);
    hero->ApplyAnimationKeys();
    EXPECT_TRUE(Se(3).IsPlaying()) << held;
    EXPECT_FALSE(body.NextFrame(false));
    EXPECT_EQ(body.frame, 3u);
  }
}

TEST_F(CharacterSoundTest, VoicesComeFromTheBankCappedAtTheVoiceVolume) {
  VoiceVolume = 80;
  hero->LoadVoices("missing.tbl");
  EXPECT_FALSE(hero->HasVoiceBank());
  hero->LoadVoices("character00.tbl");
  ASSERT_TRUE(hero->HasVoiceBank());
  Sound::CSoundEffectBank& bank = *hero->GetVoiceBank();
  EXPECT_EQ(bank.Find(201)->GetMaxVolume(), -2000);
  hero->PlayVoice(201);
  EXPECT_TRUE(bank.Find(201)->IsPlaying());
  // A new voice cuts the one still playing.
  hero->PlayVoice(202);
  EXPECT_FALSE(bank.Find(201)->IsPlaying());
  EXPECT_TRUE(bank.Find(202)->IsPlaying());
  // A table that does not exist leaves the bank in use.
  hero->LoadVoices("missing.tbl");
  EXPECT_EQ(hero->GetVoiceBank(), &bank);
}

TEST_F(CharacterSoundTest, VoiceZeroIsTheStatesVoice) {
  hero->LoadVoices("character00.tbl");
  smart_ptr<TTraceState> state(new TTraceState(hero.get(), "S", trace));
  hero->ChangeState(state);
  hero->PlayVoice(0);
  EXPECT_FALSE(hero->GetVoiceBank()->Find(202)->IsPlaying());
  state->voice = 202;
  hero->PlayVoice(0);
  EXPECT_TRUE(hero->GetVoiceBank()->Find(202)->IsPlaying());
  hero->PlayVoice(999);
  EXPECT_TRUE(hero->GetVoiceBank()->Find(202)->IsPlaying());
}

}  // namespace
}  // namespace character_test
