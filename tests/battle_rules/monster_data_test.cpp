// Monster data as the status manager reads "EnemyStatus.tbl": the fields in
// file order, the scaled radii, the lists and the later row of an id.
#include <gtest/gtest.h>

#include "Status/TStatusManager.h"
#include "formats/battle_table_writer.h"
#include "support/empty_field_tables.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

namespace battle_test {
namespace {

using namespace vorn_tools;

class MonsterDataTest : public ::testing::Test {
 protected:
  // The hero status inside the manager reads its tables once: empty ones.
  void SetUp() override { vorn_test::InstallEmptyFieldTables(); }
  // The reference is good until the next Read, which replaces the manager.
  TStatusManager& Read(const Bytes& table) {
    fileSystems = vorn_test::OpenArchiveFileSystems(dir, {{"EnemyStatus.tbl", table}});
    manager.reset(new TStatusManager(*fileSystems));
    return *manager;
  }
  vorn_test::TempDir dir;
  vornSDK::VTL::smart_ptr<vornSDK::Utility::CFileSystemManager> fileSystems;
  std::unique_ptr<TStatusManager> manager;
};

TEST_F(MonsterDataTest, ARowInFileOrderWithItsListsAndScaledRadii) {
  MonsterTableRow row;
  row.monsterId = 7;
  row.name = "スライム";
  // The six figures count up from 1 in file order, and the two AI lists from 1 to 15, so a swapped
  // or skipped column shows as a wrong number.
  row.physicalAttack = 1;
  row.dex = 2;
  row.physicalDefense = 3;
  row.magicAttack = 4;
  row.con = 5;
  row.magicDefense = 6;
  row.elementDefense = {1.0f, 0.5f, 1.0f, 1.0f, 2.0f, 1.0f};
  row.ai = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  row.attackAi = {11, 12, 13, 14, 15};
  row.animationFile = "mon00.ani";
  // The scale multiplies the lengths: body radius 0.4 becomes 0.8, the sphere radii 0.5 and 0.3
  // become 1.0 and 0.6, and the 0.25 in the last list becomes 0.5.
  row.scale = 2.0f;
  row.bodyRadius = 0.4f;
  // Pairs of part and radius. "*" is read as part 0 and a number as one more than itself, so "2"
  // gives part 3 and a written number doesn't collide with "*".
  row.collisionSpheres = "*:0.5:2:0.3";
  // The text ends after the first string, and the entry's second string stays empty.
  row.list324 = "7:a";
  // An entry is a number and three strings, so the final 2 opens a second entry that has only its
  // number.
  row.list348 = "1:x:y:z:2";
  row.list360 = "3:4:0.25";
  row.monsterClass = 1;
  MonsterTableRow later;
  later.monsterId = 8;
  later.scale = 1.5f;
  later.bodyRadius = 0.4f;
  // This row shares id 8 with the other and stands before it in the table, so its name "old" must
  // be the one that disappears.
  MonsterTableRow replaced = later;
  replaced.name = "old";
  later.name = "new";
  TStatusManager& statuses = Read(MakeMonsterTable({row, replaced, later}));

  const TMonsterData& m = *statuses.GetMonsterData(7);
  EXPECT_EQ(m.Name, "スライム");
  EXPECT_EQ(std::vector<uint32_t>({m.PhysicalAttack, m.Dex, m.PhysicalDefense, m.MagicAttack, m.Con, m.MagicDefense}),
            std::vector<uint32_t>({1, 2, 3, 4, 5, 6}));
  EXPECT_FLOAT_EQ(m.ElementDefense[4], 2.0f);
  EXPECT_EQ(m.AiViewBlocked, 9u);
  EXPECT_EQ(m.AiAfterDamage, 10u);
  EXPECT_EQ(m.AttackAiDash, 15u);
  EXPECT_EQ(m.AnimationFile, "mon00.ani");
  EXPECT_FLOAT_EQ(m.BodyRadius, 0.8f);
  ASSERT_EQ(m.SphereCount, 2);
  EXPECT_EQ(m.CollisionSpheres[0].part, 0);
  EXPECT_FLOAT_EQ(m.CollisionSpheres[0].radius, 1.0f);
  EXPECT_EQ(m.CollisionSpheres[1].part, 3);
  EXPECT_FLOAT_EQ(m.CollisionSpheres[1].radius, 0.6f);
  ASSERT_EQ(m.List324.size(), 1u);
  EXPECT_EQ(m.List324.front().number, 7u);
  EXPECT_EQ(m.List324.front().first, "a");
  EXPECT_EQ(m.List324.front().second, "");
  EXPECT_TRUE(m.List336.empty());
  ASSERT_EQ(m.List348.size(), 2u) << "an entry is kept when the text runs out in it";
  EXPECT_EQ(m.List348.back().number, 2u);
  ASSERT_EQ(m.List360.size(), 1u);
  EXPECT_FLOAT_EQ(m.List360.front().value, 0.5f);
  EXPECT_EQ(m.MonsterClass, 1);

  EXPECT_EQ(statuses.GetMonsterData(8)->Name, "new");
  // 0.4 * 1.5 = 0.6, by this row's own scale.
  EXPECT_FLOAT_EQ(statuses.GetMonsterData(8)->BodyRadius, 0.6f);
}

TEST_F(MonsterDataTest, ADamagedRowEndsTheTable) {
  TblWriter table = MakeMonsterTableWriter();
  MonsterTableRow row;
  row.monsterId = 1;
  AppendMonsterRow(table, row);
  row.monsterId = 2;
  AppendMonsterRow(table, row);
  // The cut falls in the second row, so monster 1 is kept whole and monster 2 is never filed.
  // Asking for it throws instead of giving null.
  TStatusManager& statuses = Read(table.BuildCutInsideRow(1, 30));
  EXPECT_EQ(statuses.GetMonsterDataTable().size(), 1u);
  EXPECT_THROW(statuses.GetMonsterData(2), vornSDK::Common::CNullPointerException);
}

}  // namespace
}  // namespace battle_test
