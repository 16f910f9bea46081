// The hero status over written class, experience and passive tables: stats
// from growth and equipment, the damage a hit does, healing over time, money,
// experience and level-ups with their cap, the save block, the attack
// element, and the class skill's payment and lasting effect.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>

#include "Common/vornException.h"
#include "Common/vornRandom.h"
#include "Global/GameState.h"
#include "Hit/THit.h"
#include "Input/TButtonTracker.h"
#include "Item/ItemServicesInstall.h"
#include "Item/TItemManager.h"
#include "Status/HeroStatusTables.h"
#include "Status/THeroStatus.h"
#include "formats/battle_table_writer.h"
#include "support/exception_text.h"
#include "support/fixed_status.h"
#include "support/memory_stream.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

namespace hero_status_test {
namespace {

using namespace vorn_tools;
using vornSDK::VTL::smart_ptr;

// The recorders are file-level variables because the hooks are plain function pointers and cannot
// carry a fixture with them. SetUp empties them for each test.
std::vector<std::array<float, 4>> popups;  // value, offset x, y, z
std::map<uint16_t, uint16_t> globalFlags;

void RecordPopup(int32_t damage, float x, float y, float z) {
  popups.push_back({static_cast<float>(damage), x, y, z});
}
// Looking up a missing id in the map creates it with 0, so a flag that no test has set reads as 0.
uint16_t ReadFlag(uint16_t id) { return globalFlags[id]; }

std::vector<uint32_t> startedSkills, restartedEffects;
// Only the class bit is kept. The character is ignored, which is why a test can pass null for it.
void StartSkill(TCharacter*, uint32_t classBit, uint8_t) { startedSkills.push_back(classBit); }
void RestartEffect(TCharacter*, uint32_t classBit) { restartedEffects.push_back(classBit); }

// Each test gets its own written tables, an item manager without item data and a new hero status.
// Tests change the rows, the equipment or the current class record directly and then ask the
// status for the result.
class HeroStatusTest : public ::testing::Test {
 protected:
  // The order matters: the item services and tables must be in place before the hero status is
  // built, since it starts out with values taken from them, such as its 80 hit points.
  void SetUp() override {
    InstallEmptyItemManager();  // hand-made equipment, no item tables
    InstallItemServices();
    // Twenty classes with one bit each, from 0x1 to 0x80000, the same twenty that the save block
    // holds.
    for (uint32_t i = 0; i < 20; ++i) {
      ClassTableRow row;
      row.classBit = 1u << i;
      row.name = "class" + std::to_string(i);
      row.hpCoefficient = 278;  // 80 hit points at level 1
      classes.push_back(row);
    }
    classes[0].statCoefficients = {348, 0, 0, 0, 0, 0};  // STR 100 at level 1
    classes[0].weaponCost = 10;
    classes[0].ringCost = 4;
    classes[0].costGrowth = 0.5f;
    classes[0].chargeSpeed = 3;
    PassiveTableRow byWarrior;
    byWarrior.id = 5;
    byWarrior.name = "会心";
    // Index 1 stands for class bit 0x2, so that class learns passive 5 on reaching level 2. The
    // level-up test relies on it.
    byWarrior.requiredLevels[1] = 2;
    passives = {byWarrior};
    Load();
    popups.clear();
    globalFlags.clear();
    startedSkills.clear();
    restartedEffects.clear();
    THeroStatus::SetFieldHooks(&ReadFlag, &RecordPopup);
    THeroStatus::SetClassSkillHooks(&StartSkill, &RestartEffect);
    // Both are globals that a test may change, so each test sets them back to where popups are
    // shown.
    FieldKind = 0;
    FieldStopFlag = 0;
    hero = std::make_unique<THeroStatus>();
  }
  // The hero goes first, while the hooks and the item manager still exist. The charge thresholds
  // are global and follow the hero's stats, so they are reset for whichever test comes next.
  void TearDown() override {
    hero.reset();
    THeroStatus::SetFieldHooks(nullptr, nullptr);
    THeroStatus::SetClassSkillHooks(nullptr, nullptr);
    ReleaseItemManager();
    ResetChargeGradeThresholds();
  }
  // Writes the rows as they stand now, so a test can edit them and call this again. The counter
  // gives each archive a new name, because the previous one is still open while the next is
  // written.
  void Load() {
    fileSystems = vorn_test::OpenArchiveFileSystems(dir,
                                                    {{"TitleTable.tbl", MakeClassTable(classes)},
                                                     {"Exp.tbl", MakeExpTable(experience)},
                                                     {"ExtraExp.tbl", MakeExpTable({{1, 10}})},
                                                     {"PassiveTable.tbl", MakePassiveTable(passives)}},
                                                    "hero" + std::to_string(archives++) + ".cr");
    LoadHeroStatusTables(*fileSystems);
  }
  // Puts on an item with full durability and returns the same object, so what a test changes on it
  // afterwards counts as worn.
  smart_ptr<TItem> Equip(uint32_t kind, uint32_t part = 0) {
    smart_ptr<TItem> item(new TItem);
    item->kind = kind;
    item->armourPart = static_cast<uint16_t>(part);
    item->maxDurability = 100;
    item->durability = 100;
    GetItemManager()->SetEquipped(kind, part, item);
    return item;
  }
  // A physical hit of the power at the level, from a row of factor 1.
  int16_t Hit(int16_t power, uint32_t level) {
    THit hit;
    // The hit only points to the record, which is a fixture member and so outlives the call.
    hit.record = &row;
    hit.basePower = power;
    hit.level = level;
    return hero->ApplyHit(hit, 1.0f);
  }

  std::vector<ClassTableRow> classes;
  // Level 5 and up need 10000, far more than the tests hand out there, so gains can be compared
  // without a level-up. The levels below need only 100.
  std::vector<ExpTableRow> experience{{1, 100}, {2, 100}, {3, 100}, {4, 100}, {5, 10000}, {10, 10000}, {11, 10000}};
  std::vector<PassiveTableRow> passives;
  vorn_test::TempDir dir;
  int archives = 0;
  smart_ptr<vornSDK::Utility::CFileSystemManager> fileSystems;
  std::unique_ptr<THeroStatus> hero;
  THitRecord row{.damageFactor = 1.0f};
  // Tests queue the draws here and count how many the status took.
  vornSDK::Common::CRandomScript random;
};

TEST_F(HeroStatusTest, StatsGrowWithTheClassAndTakeTheEquipmentsPercentage) {
  EXPECT_EQ(hero->GetClassName(), "class0");
  EXPECT_EQ(hero->GetMaxHp(), 80u);
  EXPECT_EQ(hero->GetHp(), 80u);
  // Strength 100 keeps the percentages below easy to follow.
  EXPECT_EQ(hero->GetBaseStat(0), 100);
  EXPECT_EQ(std::vector<int32_t>(ChargeGradeThresholds, ChargeGradeThresholds + 5),
            (std::vector<int32_t>{15, 30, 45, 60, 75}));
  smart_ptr<TItem> weapon = Equip(TItem::KindWeapon);
  weapon->params[0] = 10;
  // The expected sum is 109 and not 110, so a calculation that rounds to the nearest number would
  // fail here.
  EXPECT_EQ(hero->GetStatValue(0), 109) << "10 percent of 100 adds 9";
  hero->GetCurrentClass().classSkillBonus[0] = 5;
  EXPECT_EQ(hero->GetStatValue(0), 114);
  weapon->baseValue = weapon->baseLimit = 77;  // power level 0: trunc(77 x 21 x 0.0125) = 20
  // The weapon kind has to match for the sword passive below to apply.
  weapon->weaponKind = 0x1;
  EXPECT_EQ(hero->GetPhysicalAttack(), 77) << "20 + 0.5 x 114";
  hero->SetPassive(13, true, 1.5f);
  // 1.5 x 77 is 115.5, and the fraction is cut off.
  EXPECT_EQ(hero->GetPhysicalAttack(), 115) << "the sword passive: 1.5 x 77";
  smart_ptr<TItem> body = Equip(TItem::KindArmour, 0);
  body->params[6] = 20;
  hero->SetPassive(20, true, 5.0f);
  // The armour's 20 and the passive's 5 add up and come out negative.
  EXPECT_EQ(hero->GetElementDefense(6), -25) << "armour and passive lower the fire damage taken";
  EXPECT_EQ(hero->GetFamilyBonus(15), 0);
  weapon->params[15] = 7;
  hero->SetPassive(28, true, 3.0f);
  // 7 from the weapon and 3 from the passive.
  EXPECT_EQ(hero->GetFamilyBonus(15), 10);
}

TEST_F(HeroStatusTest, AReloadOfTheTablesKeepsTheCurrentClassOnALiveRecord) {
  classes[0].name = "renamed";
  Load();
  // Compares addresses, not contents: after a reload the current class must be the live record
  // itself and not a leftover of the old table.
  EXPECT_EQ(&hero->GetCurrentClass(), &hero->GetClassRecord(1u));
  hero->Reset();
  EXPECT_EQ(hero->GetClassName(), "renamed");
}

TEST_F(HeroStatusTest, AHitDoesItsPowerLessTheDefenceByTheLevelDifference) {
  // Body armour of power trunc(153 x 21 x 0.0125) / 2 = 20: physical defence
  // trunc(0.5 x 20 x 0.5) = 5.
  smart_ptr<TItem> body = Equip(TItem::KindArmour, 0);
  body->baseValue = body->baseLimit = 153;
  // All the damage figures below subtract this 5, so the test stops here if it is wrong.
  ASSERT_EQ(hero->GetPhysicalDefense(), 5);
  // The heal pool serves as a probe: a hit that reaches AddHp empties it even when the damage is
  // 0, so it tells two kinds of zero apart.
  hero->SetHealPool(10);
  EXPECT_EQ(Hit(4, 1), 0);
  EXPECT_EQ(hero->GetHealPool(), 10u) << "one below the defence does nothing at all";
  EXPECT_EQ(Hit(5, 1), 0);
  EXPECT_EQ(hero->GetHealPool(), 0u) << "equal to it goes through AddHp with 0";
  EXPECT_TRUE(popups.empty());

  // Level 20 leaves room for an attacker 15 levels above and one 15 below.
  hero->GetCurrentClass().level = 20;
  hero->SetMaxHp(1000);
  hero->SetHp(1000);
  // 105 - 5 = 100, doubled to 200, which leaves 800 hit points.
  EXPECT_EQ(Hit(105, 35), 200) << "15 levels above doubles";
  EXPECT_EQ(Hit(105, 5), 0) << "15 levels below";
  // Forgets the popups and draws of the earlier hits, so the counts below belong to one hit.
  popups.clear();
  random.ClearDraws();
  // The second value is the middle of the 32-bit range and puts the popup at x = 0.
  random.Queue({0, 0x80000000u});
  // 15 - 5 = 10 at equal levels, so 800 goes down to 790.
  EXPECT_EQ(Hit(15, 20), 10);
  EXPECT_EQ(hero->GetHp(), 790u);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], (std::array<float, 4>{10.0f, 0.0f, 0.0f, -0.3f})) << "the second draw places x";
  EXPECT_EQ(random.DrawCount(), 2u);

  for (auto [kind, stop] : {std::pair{1u, 0}, std::pair{0u, 1}}) {
    FieldKind = kind;
    FieldStopFlag = static_cast<uint8_t>(stop);
    // The damage is still done; only its popup is left out.
    EXPECT_EQ(Hit(15, 20), 10);
  }
  EXPECT_EQ(popups.size(), 1u) << "no popup in town or while the field is stopped";
  hero->SetHp(0);
  // A hero already at 0 hit points takes no further damage.
  EXPECT_EQ(Hit(15, 20), 0);
}

TEST_F(HeroStatusTest, TheHealPoolIsPaidOutEvery120Frames) {
  hero->SetMaxHp(1000);
  hero->SetHp(500);
  hero->Heal(20);
  hero->Heal(600);
  // 20 + 600 would be 620, but only 500 hit points are missing.
  EXPECT_EQ(hero->GetHealPool(), 500u) << "never more than is missing";
  hero->SetHealPool(20);
  std::vector<uint32_t> steps;
  for (int frame = 1; frame <= 480; ++frame) {
    const uint32_t before = hero->GetHp();
    hero->UpdateHealOverTime();
    // Packs frame and gain into one number: 120007 means 7 hit points in frame 120.
    if (hero->GetHp() != before) steps.push_back(static_cast<uint32_t>(frame) * 1000 + hero->GetHp() - before);
  }
  // A payment is 0.7 percent of the maximum, 7 of 1000. The pool of 20 goes out as 7, 7 and a last
  // 6, and frame 480 finds nothing left.
  EXPECT_EQ(steps, (std::vector<uint32_t>{120007, 240007, 360006}));
  EXPECT_TRUE(popups.empty());
  hero->SetMaxHp(100);
  hero->SetHp(50);
  hero->SetHealPool(20);
  for (int frame = 0; frame < 120; ++frame) hero->UpdateHealOverTime();
  EXPECT_EQ(hero->GetHp(), 51u) << "0.7 truncates to 0 and is raised to 1";
}

TEST_F(HeroStatusTest, MoneyStaysWithinItsCap) {
  hero->SetMoney(999998);
  EXPECT_EQ(hero->AddMoney(5), 999999u);
  hero->SetMoney(10);
  // In 32 bits 10 + 0xFFFFFFFF wraps round to 9, so the cap must hold even when the sum overflows.
  EXPECT_EQ(hero->AddMoney(0xFFFFFFFFu), 999999u);
  EXPECT_FALSE(hero->PayMoney(1000000));
  EXPECT_TRUE(hero->PayMoney(999));
  // 999999 - 999: the refused payment before it took nothing.
  EXPECT_EQ(hero->GetMoney(), 999000u);
}

TEST_F(HeroStatusTest, ExperienceByLevelDifferenceOneLevelAtATimeUpToTheCap) {
  vorn_test::TFixedStatus enemy;
  hero->ChangeClass(0x2);
  hero->GetCurrentClass().level = 5;
  // Against level 5, three levels below gives 10, equal 100, four above 200 and four below
  // nothing. The total of 310 stays under the 10000 that level 5 needs.
  for (auto [level, gain] : {std::pair{2u, 10u}, {5u, 100u}, {9u, 200u}, {1u, 0u}}) {
    enemy.level = level;
    EXPECT_EQ(hero->GainExp(enemy), gain) << "enemy level " << level;
  }
  EXPECT_EQ(hero->GetLevel(), 5u);
  EXPECT_EQ(hero->GetLevelUpPending(), 0);

  hero->ChangeClass(0x2);
  hero->GetCurrentClass().level = 1;
  hero->GetCurrentClass().experience = 0;
  enemy.level = 5;  // 200: enough for two levels
  EXPECT_EQ(hero->GainExp(enemy), 200u);
  // Two levels cost 100 each here, yet one gain raises the level by one at most.
  EXPECT_EQ(hero->GetLevel(), 2u);
  EXPECT_EQ(hero->GetLevelUpPending(), 1);
  hero->SetLevelUpPending(0);
  EXPECT_EQ(hero->GetLevelUpMessages(), (std::vector<std::string>{"会心を習得した"})) << "passive 5 of class 0x2";
  EXPECT_EQ(hero->GetMaxHp(), LevelCurveValue(2, 278)) << "the new level's values";

  hero->GetCurrentClass().level = 10;
  // Four levels above would be worth 200, so the 0 comes from the cap and not from the difference.
  enemy.level = 14;
  EXPECT_EQ(hero->GainExp(enemy), 0u) << "level cap 10";
  globalFlags[THeroStatus::ClearedChapterFlag] = 1;
  EXPECT_EQ(hero->GainExp(enemy), 200u) << "cap 12 once another chapter was cleared";
  // At the raised cap of 12 the gain stops again.
  hero->GetCurrentClass().level = 12;
  EXPECT_EQ(hero->GainExp(enemy), 0u);

  // The real record and the new copy are both at level 1, so the copy has no room to grow and the
  // strong enemy gives nothing.
  hero->GetCurrentClass().level = 1;
  hero->EnterExtraClass();
  EXPECT_TRUE(hero->IsExtraClass());
  EXPECT_EQ(hero->GainExp(enemy), 0u) << "the copy at the real record's level";
  EXPECT_EQ(hero->GetClassLevel(), 1u);
}

TEST_F(HeroStatusTest, TheExtraDungeonCopyLevelsOnItsOwnTableAndLeavesTheRealRecord) {
  hero->ChangeClass(0x4);
  hero->GetCurrentClass().level = 4;
  hero->GetCurrentClass().experience = 345;
  hero->EnterExtraClass();
  // The copy starts from level 1 without experience, whatever the real record holds.
  EXPECT_EQ(hero->GetLevel(), 1u);
  EXPECT_EQ(hero->GetExp(), 0u);
  EXPECT_EQ(hero->GetNextExp(), 10u) << "the extra experience table";
  EXPECT_EQ(hero->GetHp(), 80u);
  vorn_test::TFixedStatus enemy;
  enemy.level = 1;
  EXPECT_EQ(hero->GainExp(enemy), 100u);
  EXPECT_EQ(hero->GetLevel(), 2u);
  // GetLevel follows the copy, while GetClassLevel still answers for the real record.
  EXPECT_EQ(hero->GetClassLevel(), 4u);
  EXPECT_EQ(hero->GetClassRecord(0x4).experience, 345u);
  // Changing to the very same class is enough to drop the copy and return to the real record.
  hero->ChangeClass(0x4);
  EXPECT_FALSE(hero->IsExtraClass());
  EXPECT_EQ(hero->GetLevel(), 4u);
}

TEST_F(HeroStatusTest, TheSaveBlockHoldsMoneyHitPointsClassAndEveryClasssProgress) {
  hero->Reset();
  hero->AddMoney(1);
  // The last class gets values with four different experience bytes, so a wrong byte order or a
  // shifted entry shows up.
  hero->GetClassRecord(0x80000).level = 3;
  hero->GetClassRecord(0x80000).experience = 0x01020304;
  vornSDK::Common::CMemoryStream out(0, GENERIC_READ | GENERIC_WRITE, vornSDK::Common::CMemoryStream::GrowDouble);
  hero->Save(out);
  // The header is three little-endian 32-bit numbers: money 201, which is the 200 after a reset
  // plus 1, then 80 hit points and class bit 0x1.
  std::vector<uint8_t> expected = {201, 0, 0, 0, 80, 0, 0, 0, 1, 0, 0, 0};
  for (int i = 0; i < 20; ++i) {
    const uint8_t available = i == 0 ? 1 : 0;
    const uint8_t level = i == 19 ? 3 : 1;
    // Nine bytes per class: one for available, four for the level and four for the experience, low
    // byte first, so 0x01020304 is stored as 4, 3, 2, 1.
    const std::array<uint8_t, 9> entry = {available, level, 0, 0, 0, static_cast<uint8_t>(i == 19 ? 4 : 0),
                                          static_cast<uint8_t>(i == 19 ? 3 : 0), static_cast<uint8_t>(i == 19 ? 2 : 0),
                                          static_cast<uint8_t>(i == 19 ? 1 : 0)};
    expected.insert(expected.end(), entry.begin(), entry.end());
  }
  // 12 + 20 x 9 = 192.
  ASSERT_EQ(expected.size(), 192u);
  EXPECT_EQ(std::vector<uint8_t>(out.GetBuffer().get(), out.GetBuffer().get() + out.GetSize()), expected);

  // Saved with 12 of 80 hit points, an unknown class and too much money.
  std::vector<uint8_t> block = expected;
  block[4] = 12;
  const uint32_t unknownClass = 0x12345, money = 2000000;
  std::memcpy(&block[8], &unknownClass, 4);
  std::memcpy(&block[0], &money, 4);
  // Skips the header, three entries and the available byte: 12 + 27 + 1 = 40, the low byte of the
  // level.
  block[12 + 9 * 3 + 1] = 6;  // class 0x8 at level 6
  auto in = vorn_test::MemoryStreamOf(block);
  hero->Load(in);
  // Loading fills the hit points up and does not keep the saved 12.
  EXPECT_EQ(hero->GetHp(), 80u);
  // An unknown class falls back to the first one, and the entries after the header are still read.
  EXPECT_EQ(hero->GetCurrentClassBit(), 0x1u);
  EXPECT_EQ(hero->GetMoney(), THeroStatus::MaxMoney);
  EXPECT_EQ(hero->GetClassRecord(0x8).level, 6u);

  // Entry 9 starts at 12 + 81 = 93, so the block ends after 7 of its 9 bytes and loading must
  // raise an error.
  block.resize(100);
  auto cut = vorn_test::MemoryStreamOf(block);
  EXPECT_NE(vorn_test::ExceptionText([&] { hero->Load(cut); }).find("hero status block"), std::string::npos);
}

TEST_F(HeroStatusTest, TheAttackElementIsOneOfTheHighestRingValues) {
  smart_ptr<TItem> ring = Equip(TItem::KindRing);
  ring->params[6] = 10;
  ring->params[7] = 10;
  // Values 6 and 7 tie and stand for elements 1 and 2. The draw picks between them by its
  // remainder: 3 leaves 1 when divided by 2, the same as a draw of 1.
  for (auto [draw, element] : {std::pair{0u, 1}, {1u, 2}, {3u, 2}}) {
    random.ClearDraws();
    random.Queue(draw);
    hero->ChooseAttackElement();
    EXPECT_EQ(hero->GetAttackElement(), element);
    EXPECT_EQ(random.DrawCount(), 1u);
  }
}

TEST_F(HeroStatusTest, TheClassSkillPaysFromWeaponAndRingOrNotAtAll) {
  smart_ptr<TItem> weapon = Equip(TItem::KindWeapon);
  EXPECT_FALSE(hero->PayClassSkillCost(2, false)) << "no ring";
  smart_ptr<TItem> ring = Equip(TItem::KindRing);
  weapon->durability = 19;  // the cost at grade 2: trunc(10 + 2 x 10 x 0.5) = 20
  EXPECT_FALSE(hero->PayClassSkillCost(2, false));
  // The weapon is one point short, so the ring, which could pay, must stay untouched.
  EXPECT_EQ(ring->durability, 100u) << "neither piece pays";
  weapon->durability = 20;
  EXPECT_TRUE(hero->PayClassSkillCost(2, false));
  // Paying down to exactly 0 is allowed.
  EXPECT_EQ(weapon->durability, 0u);
  // The ring's cost by the same formula: 4 + 2 x 4 x 0.5 = 8.
  EXPECT_EQ(ring->durability, 92u);

  hero->ChangeClass(THeroStatus::GuardCounterClass);
  // For this class the second argument decides: the same call is refused with false and accepted
  // with true.
  EXPECT_FALSE(hero->PayClassSkillCost(0, false));
  EXPECT_TRUE(hero->PayClassSkillCost(0, true));
}

TEST_F(HeroStatusTest, TheLastingEffectEndsWithItsCountdownAClassChangeOrOnRequest) {
  hero->GetCurrentClass().classSkillBonus[2] = 9;
  hero->SetClassSkillCountdown(1);
  // A wrong value on purpose: only if the thresholds are worked out again does it return to 15.
  ChargeGradeThresholds[0] = 1;
  // The countdown goes from 1 to 0 in this call, which reports the end and clears the bonus.
  EXPECT_TRUE(hero->TickClassCountdown());
  EXPECT_EQ(hero->GetCurrentClass().classSkillBonus[2], 0);
  EXPECT_EQ(ChargeGradeThresholds[0], 15);
  hero->GetCurrentClass().classSkillBonus[2] = 9;
  EXPECT_FALSE(hero->TickClassCountdown());
  EXPECT_EQ(hero->GetCurrentClass().classSkillBonus[2], 9) << "a countdown of 0 clears nothing";

  hero->SetClassSkillCountdown(50);
  // The bonus sits on the record of class 0x1, so it must be cleared there before the hero moves
  // on to 0x2.
  hero->ChangeClass(0x2);
  EXPECT_EQ(hero->GetClassSkillCountdown(), 0);
  EXPECT_EQ(hero->GetClassRecord(0x1).classSkillBonus[2], 0) << "cleared on the record that was left";

  for (uint32_t bit : {0x1u, 0x10u, 0x2000u, 0x80000u}) {
    hero->ChangeClass(bit);
    // The null character only reaches the recorders, which ignore it.
    hero->CreateClassSkillState(nullptr, 2);
    hero->RestoreClassSkillEffect(nullptr);
  }
  EXPECT_EQ(startedSkills, (std::vector<uint32_t>{0x1, 0x10, 0x2000, 0x80000}));
  EXPECT_EQ(restartedEffects, (std::vector<uint32_t>{0x1, 0x2000})) << "HLD and NCR do not restart";
}

}  // namespace
}  // namespace hero_status_test
