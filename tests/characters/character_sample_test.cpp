// The characters' data of the sample game, read through the game's own code:
// the hero of a dungeon and of a town dressed in its parts, a monster of the
// sample kind, the hero's voices and the effects the characters play.
#include <gtest/gtest.h>

#include "Char/CharacterCreation.h"
#include "Char/ModelDrawPasses.h"
#include "Common/vornBasicFile.h"
#include "Utility/vornCRFileSystem.h"
#include "Utility/vornMtaInfo.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "model_fixture.h"
#include "support/sample_game_dir.h"

namespace character_test {
namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;

class CharacterSampleTest : public vorn_test::WithSuiteSampleGame<device_test::DeviceTest> {
 protected:
  static void SetUpTestSuite() { SetUpSampleGame(VORN_SAMPLE_MANIFEST); }
  void SetUp() override {
    DeviceTest::SetUp();
    InstallRenderModeService();
    InstallDrawPassService();
    ASSERT_TRUE(StartDevice(NewBuilder()));
    const VTL::smart_ptr<Utility::CFileSystemManager> fileSystems = game->OpenArchives({"main.cr", "vo.cr"});
    ASSERT_TRUE(fileSystems);
    ASSERT_TRUE(D3D().SetFileSystem(fileSystems));
    archives = fileSystems;
    ResetCharacterWorld();
    scene = CreateFrame("Scene", vorn_test::Identity());
  }
  void TearDown() override {
    scene.reset();
    ResetCharacterWorld();
    vorn_test::UnmountArchive();
    CTexture8::ReleaseTextures(0);
    DeviceTest::TearDown();
  }

  VTL::smart_ptr<Utility::CFileSystemManager> archives;
  smart_ptr<CFrame> scene;
};

TEST_F(CharacterSampleTest, TheHeroIsBuiltAndDressedFromTheSampleFiles) {
  for (bool dungeon : {true, false}) {
    auto hero = CreateHero(dungeon, {0, 0, 0}, {0, 0, 1}, scene);
    TCharacterModel& model = hero->GetModel();
    const char* motions = dungeon ? "bt00.ani" : "bt01.ani";
    model.SetTob(0, "cloth10.tob", motions, "cloth.ptx/cloth00");
    model.SetTob(1, dungeon ? "glove00.tob" : "glove02.tob", motions, "cloth.ptx/glove00");
    model.SetTob(2, "shoes01.tob", motions, "cloth.ptx/shoes00");
    model.SetPart(6, "face00.tob", "face00.ani", "face.ptx/face00");
    for (uint16_t part = 0; part < 8; ++part) EXPECT_TRUE(hero->HasPart(part)) << part;
    CMesh8& main = *hero->GetMainMesh();
    ASSERT_TRUE(main.GetMeshData().animation);
    // The town set carries the scenes' walk (4) and gestures up to 21.
    EXPECT_GE(main.GetMeshData().animation->GetMotionCount(), dungeon ? 135u : 22u);
    EXPECT_NE(main.subsets[0].texture.GetTexture(), nullptr);
    EXPECT_NE(model.GetShadowMesh(), nullptr);
    // A few frames of the last motion: parts, cloth and face follow.
    main.SetMotion(main.GetMeshData().animation->GetMotionCount() - 1);
    for (int frame = 0; frame < 5; ++frame) {
      EXPECT_FALSE(hero->Update());
      hero->UpdateModel();
    }
    EXPECT_EQ(model.GetPart(1)->frame, main.frame);
  }
}

TEST_F(CharacterSampleTest, TheSampleMonsterIsBuiltFromItsModelSet) {
  TMonsterModel record;
  record.mesh = CMesh8("mon00.tob", "mon00.ani", false);
  record.mesh.SetDrawPass(CreatePartPass());
  record.animationList = TAnimationList::Create("mon00.ani");
  record.extensionFrameFile = "mon00.exm";
  record.radius = 0.8f;
  auto monster = CreateMonster(record, {3, 0, 0}, {-1, 0, 0}, scene, 1.5f);
  EXPECT_EQ(monster->GetMainMesh()->GetMeshData().animation->GetMotionCount(), 26u);
  EXPECT_TRUE(monster->HasPart(7));
  EXPECT_FLOAT_EQ(monster->GetScale(), 1.5f);
}

TEST_F(CharacterSampleTest, TheHerosVoicesAndTheCharactersEffectsAreThere) {
  const auto voices = archives->OpenByName("character00.tbl");
  EXPECT_TRUE(voices);
  for (uint32_t voice : {200u, 201u, 202u}) {
    EXPECT_TRUE(archives->OpenByName("vo0" + std::to_string(voice) + ".wav")) << voice;
  }
  const auto stream = archives->OpenByName("effect.mta");
  ASSERT_TRUE(stream);
  const Utility::MtaInfo effects(*stream);
  ASSERT_TRUE(effects.IsValid());
  // The characters' own, then those of the hero's actions.
  for (uint32_t id : {278u, 681u, 275u, 287u, 465u, 591u, 703u}) EXPECT_NE(effects.GetTable(id), nullptr) << id;
}

}  // namespace
}  // namespace character_test
