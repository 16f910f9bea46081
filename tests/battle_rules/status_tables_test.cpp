// The hero's tables: classes with their growth and weapon levels, the
// experience curves, the passives in force by any class's level, and the
// percentage rates of the status base.
#include <gtest/gtest.h>

#include "Common/GameNumerics.h"
#include "Input/TButtonTracker.h"
#include "Item/ItemServicesInstall.h"
#include "Item/TItemManager.h"
#include "Status/HeroStatusTables.h"
#include "Status/THeroStatus.h"
#include "formats/battle_table_writer.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

namespace battle_test {
namespace {

using namespace vorn_tools;

// The three row vectors describe the tables: a test fills them, calls Load and then reads the
// global tables. SetUp loads them once while they are empty, so a test that never calls Load works
// without class, passive or experience rows.
class StatusTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallItemServices();  // the hero's equipment sums
    Load();
  }
  void Load() {
    // Each load writes its archive under a new name in the same directory, status0.cr and then
    // status1.cr, so an earlier archive that is still mounted is not written over.
    fileSystems = vorn_test::OpenArchiveFileSystems(dir,
                                                    {{"TitleTable.tbl", MakeClassTable(classes)},
                                                     {"Exp.tbl", MakeExpTable(experience)},
                                                     {"ExtraExp.tbl", MakeExpTable({{1, 7}})},
                                                     {"PassiveTable.tbl", MakePassiveTable(passives)}},
                                                    "status" + std::to_string(archives++) + ".cr");
    LoadHeroStatusTables(*fileSystems);
  }
  void TearDown() override {
    classes.clear();
    passives.clear();
    experience.clear();
    // The tables are global, so loading the emptied rows keeps one test's classes and passives
    // from reaching the next.
    Load();
  }
  ClassTableRow Class(uint32_t bit, const char* name) {
    ClassTableRow row;
    row.classBit = bit;
    row.name = name;
    return row;
  }

  std::vector<ClassTableRow> classes;
  std::vector<ExpTableRow> experience;
  std::vector<PassiveTableRow> passives;
  vorn_test::TempDir dir;
  int archives = 0;
  vornSDK::VTL::smart_ptr<vornSDK::Utility::CFileSystemManager> fileSystems;
};

TEST_F(StatusTablesTest, ClassesKeepTheLastRowOfABitAndStartTheirProgress) {
  ClassTableRow soldier = Class(0x1, "兵士");
  soldier.weaponLevels = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  soldier.magicLevel = 4;
  soldier.skillFactor = 0.25f;
  soldier.description = {"a", "b", "c", "d"};
  // Three rows but two class bits: the later 0x4 row replaces the earlier one, which leaves a
  // table of two.
  classes = {Class(0x4, "first"), Class(0x4, "second"), soldier};
  experience = {{1, 100}, {2, 150}, {3, 200}};
  Load();
  const ClassTable& table = GetClassTable();
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at(0x4).name, "second");
  EXPECT_EQ(table.at(0x4).available, 0);
  const TClassRecord& read = table.at(0x1);
  EXPECT_EQ(read.available, 1);
  EXPECT_EQ(read.level, 1u);
  // The kind is a single bit whose position picks the level: 0x100 is bit 8, so it reads the ninth
  // entry, 9. With two bits set, as in 0x3, the answer is 0.
  EXPECT_EQ(read.GetWeaponLevel(0x100), 9);
  EXPECT_EQ(read.GetWeaponLevel(0x3), 0) << "not one kind bit";
  EXPECT_EQ(read.ringLevel, 4);
  EXPECT_FLOAT_EQ(read.skillFactor, 0.25f);
  EXPECT_EQ(read.description[3], "d");

  // The rows hold the cost of one level and the lookup answers the running total: 100, then 100 +
  // 150 = 250, then 250 + 200 = 450. Level 4 has no row and gives 0.
  EXPECT_EQ(GetExpToLeave(GetExpTable(), 1), 100u);
  EXPECT_EQ(GetExpToLeave(GetExpTable(), 2), 250u);
  EXPECT_EQ(GetExpToLeave(GetExpTable(), 3), 450u);
  EXPECT_EQ(GetExpToLeave(GetExpTable(), 4), 0u);
  EXPECT_EQ(GetExpToLeave(GetExtraExpTable(), 1), 7u);
}

TEST_F(StatusTablesTest, GrowthAndChargeThresholds) {
  EXPECT_EQ(LevelCurveValue(1, 100), 28);
  THeroStatus status;
  status.GetCurrentClass().chargeSpeed = 0;
  // With a charge speed of 0 the thresholds lie 12 apart, from 12 to 60. They are an array shared
  // outside the status, so the test resets them at its end.
  status.ResetClassCounters();
  EXPECT_EQ(std::vector<int32_t>(ChargeGradeThresholds, ChargeGradeThresholds + 5),
            (std::vector<int32_t>{12, 24, 36, 48, 60}));
  ResetChargeGradeThresholds();
}

TEST_F(StatusTablesTest, APassiveIsInForceByAnyClassThatReachedItsLevel) {
  classes = {Class(0x1, "兵士"), Class(0x4, "斥候")};
  PassiveTableRow byScout;
  byScout.id = 6;
  byScout.name = "魔法会心";
  byScout.value = 1.5f;
  // Index 2 belongs to class bit 0x4, which is 1 << 2, so the passive asks for that class at level
  // 3.
  byScout.requiredLevels[2] = 3;
  PassiveTableRow never;
  never.id = 7;
  never.value = 0.5f;
  passives = {byScout, never};
  Load();
  THeroStatus status;
  ASSERT_EQ(status.GetCurrentClass().classBit, 0x1u);
  EXPECT_FALSE(status.HasPassive(6));
  GetClassTable().at(0x4).level = 3;
  EXPECT_TRUE(status.HasPassive(6)) << "class 0x4 at level 3 while 0x1 is current";
  EXPECT_FLOAT_EQ(status.GetPassiveValue(6), 1.5f);
  EXPECT_EQ(status.GetPassiveRecord(6).name, "魔法会心");
  EXPECT_FALSE(status.HasPassive(7));
  // A passive that is not in force still answers its table value, while an id with no row, such as
  // 99, gives 0.
  EXPECT_FLOAT_EQ(status.GetPassiveValue(7), 0.5f);
  EXPECT_FALSE(status.HasPassive(99));
  EXPECT_FLOAT_EQ(status.GetPassiveValue(99), 0.0f);
}

TEST_F(StatusTablesTest, PercentagesBecomeRatesNeverNegative) {
  THeroStatus status;
  InstallEmptyItemManager();  // hand-made equipment, no item tables
  vornSDK::VTL::smart_ptr<TItem> ring(new TItem);
  // 1 - 150 / 100 would be -0.5, and the rate stops at 0.
  ring->params[6] = -150;
  // 150 percent less damage from wind: an item's own value stops at 100.
  vornSDK::VTL::smart_ptr<TItem> body(new TItem), hands(new TItem);
  body->params[8] = 100;
  // Spread over two pieces, the sum still passes 100: 1 - 1.5 = -0.5, so the defence rate has to
  // stop at 0 as well.
  hands->params[8] = 50;
  GetItemManager()->SetEquipped(TItem::KindRing, 0, ring);
  GetItemManager()->SetEquipped(TItem::KindArmour, 0, body);
  GetItemManager()->SetEquipped(TItem::KindArmour, 1, hands);
  EXPECT_FLOAT_EQ(status.GetElementAttackRate(6), 0.0f);
  // Nothing worn touches element 7, yet the expected rate lies 0.00005 above 1. The float
  // comparison allows four units in the last place, about 0.0000005 here, so a plain 1 would fail.
  EXPECT_FLOAT_EQ(status.GetElementAttackRate(7), 1.00005f);
  EXPECT_FLOAT_EQ(status.GetElementDefenseRate(8), 0.0f);
  ReleaseItemManager();
}

}  // namespace
}  // namespace battle_test
