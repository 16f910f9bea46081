// The status manager: one singleton that reads the monster table once per
// life, model sets built on first request and shared, registries by character
// id that a new game empties while the monster data and models stay.
#include <gtest/gtest.h>

#include "Common/vornException.h"
#include "Global/SharedServices.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "formats/battle_table_writer.h"
#include "model_fixture.h"
#include "support/counting_file_system.h"
#include "support/empty_field_tables.h"

namespace hero_status_test {
namespace {

using namespace vornSDK;
using namespace vorn_tools;
using character_test::smart_ptr;

// Serves a small monster table and the model files from an archive that counts how often each file
// is opened. That count is how the tests tell a shared result from a repeated load.
class StatusManagerTest : public character_test::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // before going on.
    if (HasFatalFailure()) return;
    MonsterTableRow slime;
    slime.monsterId = 7;
    slime.name = "スライム";
    slime.meshFile = "mon01.tob";
    slime.animationFile = "mon01.ani";
    slime.extensionFrameFile = "mon01.exm";
    slime.textureName = "cloth.ptx/glove00";
    // With the scale of 1.5 this becomes the radius of 0.6 that the tests expect: 0.4 x 1.5.
    slime.bodyRadius = 0.4f;
    slime.scale = 1.5f;
    // Its mesh file names its own texture, which the empty name keeps.
    MonsterTableRow plain = slime;
    // The copy differs from the first monster in its id, mesh and texture name only.
    plain.monsterId = 8;
    plain.meshFile = "cloth10.tob";
    plain.textureName = "";
    vorn_test::ArchiveFiles files = vorn_test::WithEmptyBattleTables(character_test::CharacterFiles());
    for (auto& [name, bytes] : files) {
      // The set already holds an empty monster table, so its bytes are replaced under the same
      // name and no second entry is added.
      if (name == "EnemyStatus.tbl") bytes = MakeMonsterTable({slime, plain});
    }
    const vorn_tools::Bytes image = [&] {
      CrfsWriter writer;
      for (const auto& [name, bytes] : files) writer.AddFile(name, bytes, kCrfsStored);
      return writer.Build();
    }();
    const auto path = archiveDir.WriteFile("statuses.cr", std::string(image.begin(), image.end()));
    // The raw pointer is kept just to read the counts; the smart pointer on the next line owns the
    // object.
    counting = new vorn_test::CountingFileSystem;
    VTL::smart_ptr<Utility::CRFileSystem> archive(counting);
    ASSERT_TRUE(archive->Open(path.string()));
    VTL::smart_ptr<Utility::CFileSystemManager> manager(new Utility::CFileSystemManager);
    manager->AddFileSystem(archive);
    // The file systems are shared by the whole program, so the old ones are kept for TearDown to
    // put back.
    savedFileSystems = ResourceFileSystems;
    ResourceFileSystems = manager;
    ASSERT_TRUE(DX8::CD3D8::GetInstance().SetFileSystem(manager));
    // Drops a manager left from before, so that the first request in the test reads this archive.
    ReleaseStatusManager();
  }
  void TearDown() override {
    // The manager goes before its file systems are swapped back, so that the next test cannot meet
    // one filled from this archive.
    ReleaseStatusManager();
    ResourceFileSystems = savedFileSystems;
    ModelTest::TearDown();
  }
  int Opens(const std::string& name) { return counting->opens[name]; }

  vorn_test::TempDir archiveDir;
  // Not owned here; valid for as long as the file system manager holds the archive.
  vorn_test::CountingFileSystem* counting = nullptr;
  VTL::smart_ptr<Utility::CFileSystemManager> savedFileSystems;
};

TEST_F(StatusManagerTest, OneManagerUntilReleasedThenANewOneReadsTheTableAgain) {
  TStatusManager* first = GetStatusManager();
  // The second request returns the same object, and the count below shows that it did not read the
  // table again.
  EXPECT_EQ(GetStatusManager(), first);
  EXPECT_EQ(Opens("EnemyStatus.tbl"), 1);
  EXPECT_EQ(first->GetMonsterData(7)->Name, "スライム");
  EXPECT_EQ(first->GetMonsterDataTable().size(), 2u);
  ReleaseStatusManager();
  TStatusManager* second = GetStatusManager();
  // The count of opens proves the new manager. Its address would not, since the memory of the
  // released one may be used again.
  EXPECT_EQ(Opens("EnemyStatus.tbl"), 2);
  EXPECT_FLOAT_EQ(second->GetMonsterData(7)->BodyRadius, 0.6f);
}

TEST_F(StatusManagerTest, AModelSetIsBuiltOnceFromItsMonsterDataAndOutlivesTheNewGameReset) {
  TStatusManager& statuses = *GetStatusManager();
  TMonsterModel* model = statuses.GetMonsterModel(7);
  EXPECT_EQ(model->mesh.subsets[0].texture.GetName(), "cloth.ptx/glove00");
  const auto* pass = dynamic_cast<const DX8::CModulateMorphPass*>(model->mesh.drawPass.get());
  // Stops here if the draw pass is of another type, because the next line uses the pointer.
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->GetMode(), DX8::CMeshPartPass::PositionsOnly);
  ASSERT_TRUE(model->animationList);
  EXPECT_EQ(model->animationList->fileName, "mon01.ani");
  EXPECT_EQ(model->animationFile, "mon01.ani");
  EXPECT_EQ(model->extensionFrameFile, "mon01.exm");
  EXPECT_FLOAT_EQ(model->radius, 0.6f) << "the scaled body radius";
  EXPECT_EQ(statuses.GetMonsterModel(8)->mesh.subsets[0].texture.GetName(), "cloth.ptx/cloth00")
      << "no texture name keeps the mesh file's";

  // Taken after both models were built. Monster 8 has its own mesh file, so this one was opened
  // once.
  const int meshOpens = Opens("mon01.tob");
  EXPECT_EQ(meshOpens, 1);
  TMonsterData* data = statuses.GetMonsterData(7);
  statuses.AddEnemyStatus(3, smart_ptr<TEnemyStatus>(new TEnemyStatus));
  statuses.AddAllyStatus(4, smart_ptr<TAllyStatus>(new TAllyStatus(0, 7, 1, 0)));
  // Empties the registries of enemies and allies. The pointers taken before must still be the ones
  // returned afterwards, which shows that monster data and models were not rebuilt.
  statuses.Reset();
  EXPECT_FALSE(statuses.HasEnemyStatus(3));
  EXPECT_FALSE(statuses.HasAllyStatus(4));
  EXPECT_EQ(statuses.GetMonsterData(7), data);
  EXPECT_EQ(statuses.GetMonsterModel(7), model);
  EXPECT_EQ(Opens("mon01.tob"), meshOpens) << "the second request loads nothing";
}

TEST_F(StatusManagerTest, UnknownIdsRaiseAndRemovalTakesTheFieldEnemyFirst) {
  TStatusManager& statuses = *GetStatusManager();
  EXPECT_THROW(statuses.GetEnemyStatus(5), Common::CNullPointerException);
  EXPECT_THROW(statuses.GetAllyStatus(5), Common::CNullPointerException);
  EXPECT_THROW(statuses.GetMonsterData(99), Common::CNullPointerException);
  EXPECT_THROW(statuses.GetMonsterModel(99), Common::CNullPointerException);
  // Unlike GetEnemyStatus, the counted variant answers an unknown id with an empty pointer and
  // does not raise.
  EXPECT_FALSE(statuses.GetEnemyStatusRef(5));

  // Held here so that the first status stays alive. Otherwise the second could land at the same
  // address and the comparison would mean nothing.
  smart_ptr<TEnemyStatus> enemy(new TEnemyStatus);
  statuses.AddEnemyStatus(5, enemy);
  statuses.AddEnemyStatus(5, smart_ptr<TEnemyStatus>(new TEnemyStatus));
  EXPECT_NE(statuses.GetEnemyStatus(5), enemy.get()) << "a second status under the id replaces the first";
  statuses.AddAllyStatus(5, smart_ptr<TAllyStatus>(new TAllyStatus(0, 7, 1, 0)));
  // A second reference beside the registry's own; once the status is removed, it is the only one
  // left.
  const smart_ptr<TEnemyStatus> kept = statuses.GetEnemyStatusRef(5);
  // Enemy and ally share id 5, and each call removes one of them: first the enemy, then on the
  // second call the ally.
  statuses.RemoveStatus(5);
  EXPECT_FALSE(statuses.HasEnemyStatus(5));
  EXPECT_TRUE(statuses.HasAllyStatus(5)) << "the ally under the same id stays";
  EXPECT_EQ(kept.use_count(), 1) << "the counted reference keeps the removed status alive";
  statuses.RemoveStatus(5);
  EXPECT_FALSE(statuses.HasAllyStatus(5));
  // Removing an id that neither registry knows must pass without an exception.
  statuses.RemoveStatus(77);
}

}  // namespace
}  // namespace hero_status_test
