// The dungeon hero of the sample game, built and dressed from its files, on
// the sample's own sounds and voices: it turns with the pad, walks and
// strafes, Q and W show their notices, check with a direction plays motion
// 109 and its sound, and a heal calls out with the sample's voice 201.
#include <gtest/gtest.h>

#include "Char/CharacterCreation.h"
#include "Char/TCharacterControl.h"
#include "Char/TCharacterModel.h"
#include "Char/THeroInput.h"
#include "Char/charstate/THeroCheckActionState.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Char/charstate/THeroReturnState.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Global/GameState.h"
#include "Sound/TSoundManager.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "hero_fixture.h"
#include "support/sample_game_dir.h"

namespace hero_test {
namespace {

using namespace vornSDK;

constexpr int KeyQ = 0x51, KeyW = 0x57;

class HeroSampleTest : public vorn_test::WithSuiteSampleGame<HeroTest> {
 protected:
  static void SetUpTestSuite() { SetUpSampleGame(VORN_SAMPLE_MANIFEST); }

  void SetUp() override {
    HeroTest::SetUp();
    if (HasFatalFailure()) return;
    const VTL::smart_ptr<Utility::CFileSystemManager> archives = game->OpenArchives({"main.cr", "se.cr", "vo.cr"});
    ASSERT_TRUE(archives);
    ASSERT_TRUE(sound.Device().SetFileSystem(archives));
    ASSERT_TRUE(DX8::CD3D8::GetInstance().SetFileSystem(archives));
    // The hero's clothes and its shadow.
    for (const char* pack : {"cloth.ptx", "effect00.ptx"}) ServeTexturePack(*archives, pack);
    if (HasFatalFailure()) return;
    // The effect bank comes back from the sample's table at its next use.
    TSoundManager::Release();

    // The fixture's hand-made hero gives way to the sample's.
    GetEventManager()->RemoveEventObject(0);
    hero = CreateHero(true, {0, 0, 0}, {0, 0, 1}, scene);
    TCharacterModel& model = hero->GetModel();
    model.SetTob(0, "cloth10.tob", "bt00.ani", "cloth.ptx/cloth00");
    model.SetTob(1, "glove00.tob", "bt00.ani", "cloth.ptx/glove00");
    model.SetTob(2, "shoes01.tob", "bt00.ani", "cloth.ptx/shoes00");
    hero->LoadVoices("character00.tbl");
    hero->GetHeroInput().SetCameraPosition(D3DXVECTOR3(0, 0, 1));
    GetEventManager()->SetHero(hero);
    GetEventManager()->AddEventObject(smart_ptr<TEventObject>(new TEventObject(hero.get())));
  }

};

TEST_F(HeroSampleTest, TheSampleHeroWalksStrafesSwitchesAndChecks) {
  ASSERT_NE(StateAs<THeroNeutralState>(), nullptr);
  ASSERT_GE(hero->GetMainMesh()->GetMeshData().animation->GetMotionCount(), 135u);

  Frame(Right);
  EXPECT_EQ(Motion(), 1u);
  EXPECT_LT(FacingAngle(hero->GetDirection()), -1.0f);  // turning toward the camera's right
  RunUntilMotionChanges(Right);
  EXPECT_EQ(Motion(), 2u);

  HeldButtonLatch = 1;
  Frame(Up | Left);
  EXPECT_EQ(Motion(), 101u);
  HeldButtonLatch = 0;
  Frame(0);
  EXPECT_EQ(Motion(), 0u);

  Frame(0, {KeyW});
  Frame(0, {KeyQ});
  EXPECT_EQ(Notices(), (std::vector<std::string>{"指輪に切り替えました", "武器に切り替えました"}));

  Frame(Up | CheckButton);
  ASSERT_NE(StateAs<THeroCheckActionState>(), nullptr);
  EXPECT_EQ(Motion(), 109u);
  EXPECT_TRUE(Sounded(1104));
  RunUntilMotionChanges();
  EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
}

TEST_F(HeroSampleTest, AHealCallsOutWithTheSampleVoice) {
  Status().SetMaxHp(200);
  Status().SetHp(100);
  smart_ptr<TItem> potion = BagItem(5100, 0x1, 400);
  potion->recovery[TItem::HitPointRecovery] = 30;
  Give(new THeroReturnState(hero.get(), 400));
  RunUntilMotionChanges();
  EXPECT_EQ(Motion(), 124u);
  EXPECT_EQ(Status().GetHp(), 130u);
  EXPECT_TRUE(Sounded(100));
  EXPECT_TRUE(hero->GetVoiceBank()->Find(201)->IsPlaying());
}

}  // namespace
}  // namespace hero_test
