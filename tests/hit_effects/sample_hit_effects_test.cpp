// The sample game's hit effects: its effect file loads with the game's key
// factory, its collision rows load at start-up, and a trail is laid with its
// ribbon mesh.
#include <gtest/gtest.h>

#include "Animation/TSceneKeyFactory.h"
#include "Animation/TSceneKeys.h"
#include "Global/SharedServices.h"
#include "HitEffect/EffectTables.h"
#include "HitEffect/TAfterImage.h"
#include "HitEffect/TCollisionEffectTable.h"
#include "hit_effect_fixture.h"
#include "support/sample_game_dir.h"

namespace hit_effect_test {
namespace {

using namespace vornSDK;

// Adds the sample game to the hit effect fixture: the game is set up once for the suite, while the
// archives are opened anew for each test and given to the device as its file system.
class SampleHitEffectsTest : public vorn_test::WithSuiteSampleGame<HitEffectTest> {
 protected:
  static void SetUpTestSuite() { SetUpSampleGame(VORN_SAMPLE_MANIFEST); }
  void SetUp() override {
    HitEffectTest::SetUp();
    if (HasFatalFailure()) return;
    archives = game->OpenArchives({"main.cr"});
    ASSERT_TRUE(archives);
    // The effects' models and the pictures they are drawn with.
    ASSERT_TRUE(DX8::CD3D8::GetInstance().SetFileSystem(archives));
    ServeTexturePack(*archives, "effect00.ptx");
  }
  void TearDown() override {
    // One test points this global at the archives. It is reset here so that no later test reads
    // from the sample game, and the shared ribbon mesh loaded from it is released too.
    ResourceFileSystems.reset();
    ReleaseAfterImageMesh();
    HitEffectTest::TearDown();
  }

  VTL::smart_ptr<Utility::CFileSystemManager> archives;
};

TEST_F(SampleHitEffectsTest, TheEffectFileLoadsWithTheGamesKeys) {
  const VTL::smart_ptr<Common::IByteStream> file = archives->OpenByName("effect.mta");
  ASSERT_TRUE(file);
  // A manager of its own is used, so the fixture's definitions do not mix with those of the
  // sample. It needs its own key factory before Load.
  vornEffect::CEffectManager effects;
  effects.SetKeyFactory(new TSceneKeyFactory);
  ASSERT_NO_THROW(effects.Load(*file));
  const vornEffect::EffectKeyList& keys = effects.GetDefinition(587)->GetKeys();
  ASSERT_EQ(keys.size(), 2u) << "one AddHit row, one Move row";
  // Keys stand in the order of their rows in the file, which is why each type can be checked by
  // index.
  EXPECT_NE(dynamic_cast<TSceneAddHitKey*>(keys[0].get()), nullptr);
  EXPECT_TRUE(keys[0]->IsActiveAt(30));
  EXPECT_NE(dynamic_cast<TSceneMoveKey*>(keys[1].get()), nullptr);
}

TEST_F(SampleHitEffectsTest, TheCollisionRowsLoadAtStartUp) {
  // The base SetUp has filed its four test rows. They are cleared first, so that every row found
  // below was read from the sample's archive.
  ClearCollisionEffectTable();
  ResourceFileSystems = archives;
  LoadCollisionEffectTable();
  for (const uint32_t kind : {0u, 1u, 2u, 3u}) {
    bool found = false;
    // The search goes over all rows by kind rather than by id; one row of each kind from 0 to 3 is
    // enough.
    for (const auto& [id, row] : GetCollisionEffectRows()) found = found || row.collisionKind == kind;
    EXPECT_TRUE(found) << "a row of kind " << kind;
  }
  ASSERT_NE(FindCollisionEffect(155), nullptr);
  EXPECT_EQ(FindCollisionEffect(155)->spawnEffectId, 160u);
  ASSERT_NE(FindCollisionEffect(30), nullptr);
  EXPECT_EQ(FindCollisionEffect(30)->collisionKind, THitEffect::StopOnWall);
}

TEST_F(SampleHitEffectsTest, TheTrailIsLaidWithTheSamplesRibbon) {
  // Without this a mesh loaded earlier could be reused, and the test would not show that the
  // sample's own file loads.
  ReleaseAfterImageMesh();
  TAfterImage trail;
  const D3DXVECTOR3 origin(0, 0, 0), direction(0, 0, 1);
  ASSERT_NO_THROW(trail.Setup(scene.get(), &origin, &direction, 0.2f, 1.0f));
  // The ribbon has 22 pairs of vertices, the last being 42 and 43, so the mesh must offer at least
  // 44.
  EXPECT_GE(trail.GetMesh()->GetVertexCount(), 44);
}

}  // namespace
}  // namespace hit_effect_test
