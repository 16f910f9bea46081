// A monster on the hero's side: its figures and the hits of field enemies,
// its lifetime, a companion's terms through the rests and the save record, and
// how it follows its master and keeps its target.
#include <gtest/gtest.h>

#include "Common/vornMemoryStream.h"
#include "Event/TEventManager.h"
#include "Hit/THit.h"
#include "Status/TAllyStatus.h"
#include "monster_status_fixture.h"

namespace field_objects_test {
namespace {

// Tests a status that fights on the hero's side, from how its figures are worked out to how it
// tracks its master and its target. The cases on figures, hit points, lifetime, hire terms and
// saving need no ally character, so they work on a status alone. The sight cases put up walls,
// pair a character with a filed status through Ally, then move the hero or an enemy and update.
// Following builds on what earlier updates recorded, so the order of those moves matters.
class AllyStatusTest : public MonsterStatusTest {
 protected:
  // The base set-up fills kind, so it runs first; a fatal failure there returns from that function
  // alone, hence the check before kind is used. With all of these at 100, a level 1 status has 28
  // for each.
  void SetUp() override {
    MonsterStatusTest::SetUp();
    if (HasFatalFailure()) return;
    kind->PhysicalAttack = kind->Dex = kind->PhysicalDefense = 100;
    kind->MagicAttack = kind->Con = kind->MagicDefense = 100;
    kind->MaxHp = 100;
  }
  // A monster on the hero's side standing at the point, facing +z, with its
  // status filed.
  TCharacter* Ally(const D3DXVECTOR3& at, TAllyStatus** status) {
    smart_ptr<TCharacter> ally = character_test::MakeCharacter(scene, at);
    // The list shares ownership, so the raw pointer returned outlives this call.
    allies.push_back(ally);
    smart_ptr<TAllyStatus> made(new TAllyStatus(hero->GetId(), 7, 1, 0));
    GetStatusManager()->AddAllyStatus(ally->GetId(), made);
    *status = made.get();
    return ally.get();
  }
  std::vector<smart_ptr<TCharacter>> allies;
};

// The attack getter gives one and a half times the raw 28, the defence getter three quarters. The
// 1.8f boost goes to side 1 here, where an enemy status gives it to side 0; 10 x 1.8f falls just
// short of 18 and truncates to 17.
TEST_F(AllyStatusTest, FiguresAreTheEnemysAndFieldEnemiesStrikeHarder) {
  TAllyStatus ally(0, 7, 1, 0);
  for (const int16_t value : ally.Values) EXPECT_EQ(value, 28);
  EXPECT_EQ(ally.MaxHp, 28);
  EXPECT_EQ(ally.Hp, 28);
  EXPECT_EQ(ally.GetPhysicalAttack(), 42);
  EXPECT_EQ(ally.GetMagicDefense(), 21);
  EXPECT_EQ(ally.GetCon(), 28);
  ally.Values[PhysicalDefenseValue] = 0;
  ally.MaxHp = ally.Hp = 1000;
  THit hit;
  hit.level = 1;
  hit.basePower = 10;
  hit.side = 1;
  EXPECT_EQ(ally.ApplyHit(hit, 1.0f), 17) << "10 x 1.8f";
  hit.side = 0;
  EXPECT_EQ(ally.ApplyHit(hit, 1.0f), 10);
  EXPECT_EQ(ally.Hp, 973);
  EXPECT_THROW(TAllyStatus(0, 999, 1, 0), vornSDK::Common::CNullPointerException);
}

// AddHp clamps even when given 0, so 80 drops to 28; an enemy status leaves such an excess alone.
// A negative heal stops at 0.
TEST_F(AllyStatusTest, EvenNothingAddedBringsTheHitPointsWithinTheMaximum) {
  TAllyStatus ally(0, 7, 1, 0);
  ally.Hp = 80;
  ally.AddHp(0);
  EXPECT_EQ(ally.Hp, 28);
  ally.Heal(-100);
  EXPECT_EQ(ally.Hp, 0);
}

// A lifetime of 0 means no limit. With 2, the first tick leaves one and the second reports the
// end, as does a further tick.
TEST_F(AllyStatusTest, ALifetimeCountsDownToItsEnd) {
  TAllyStatus lasting(0, 7, 1, 0);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(lasting.TickLifetime());
  EXPECT_TRUE(lasting.HasTimeLeft());
  TAllyStatus summoned(0, 7, 1, 2);
  EXPECT_FALSE(summoned.TickLifetime());
  EXPECT_TRUE(summoned.HasTimeLeft());
  EXPECT_TRUE(summoned.TickLifetime());
  EXPECT_FALSE(summoned.HasTimeLeft());
  EXPECT_TRUE(summoned.TickLifetime()) << "spent";
}

TEST_F(AllyStatusTest, AWonOverEnemyKeepsItsFiguresAndItsFormerStatus) {
  smart_ptr<TEnemyStatus> enemy(new TEnemyStatus(7, 5, nullptr, {0, 0, 0}));
  enemy->Hp = 3;
  enemy->Values[DexValue] = 77;
  const smart_ptr<TAllyStatus> ally = TAllyStatus::TAllyStatusFromEnemy(hero->GetId(), enemy, 400);
  EXPECT_EQ(ally->Level, 5u);
  EXPECT_EQ(ally->Hp, 3);
  EXPECT_EQ(ally->MaxHp, enemy->MaxHp);
  EXPECT_EQ(ally->GetDex(), 77);
  EXPECT_EQ(ally->MasterId, hero->GetId());
  EXPECT_EQ(ally->FormerEnemyStatus.get(), enemy.get());
  EXPECT_EQ(ally->Lifetime, 400u);
}

TEST_F(AllyStatusTest, ACompanionsTermsRunThroughTheRests) {
  GetStatusManager()->GetHeroStatus()->GetCurrentClass().level = 3;
  TAllyStatus following(0, 7, 9, 0);
  // Follows the hero's level with an offset of -5; 0 contract days set no end.
  following.SetHireInfo(0, 1, 0, 1, -5, 0, 0);
  following.Hp = 1;
  EXPECT_FALSE(following.PassDay()) << "no contract: never ends";
  EXPECT_EQ(following.Level, 1u) << "3 - 5, at least 1";
  EXPECT_EQ(following.MaxHp, 28);
  EXPECT_EQ(following.Hp, 28) << "a rest heals fully";
  EXPECT_EQ(following.Hired, 1);

  TAllyStatus hired(0, 7, 4, 0);
  // Two contract days without following: the level stays 4, the first rest leaves the flag at 0,
  // and the second ends the contract and sets flag 4001.
  hired.SetHireInfo(0, 0, 2, 0, 0, 4001, 0);
  hired.Hp = 1;
  EXPECT_FALSE(hired.PassDay());
  EXPECT_EQ(hired.Level, 4u);
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(4001), 0);
  hired.Hp = 1;
  EXPECT_TRUE(hired.PassDay());
  EXPECT_EQ(hired.Hp, hired.MaxHp) << "healed even as the contract ends";
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(4001), TAllyStatus::ContractEndedFlag);

  // Following the hero to a lower level leaves no more hit points than the
  // new maximum.
  GetStatusManager()->GetHeroStatus()->GetCurrentClass().level = 20;
  following.UpdateLevel();
  EXPECT_EQ(following.Level, 15u);
  following.Hp = following.MaxHp;
  GetStatusManager()->GetHeroStatus()->GetCurrentClass().level = 6;
  following.UpdateLevel();
  EXPECT_EQ(following.Hp, following.MaxHp);
}

// Numbers are stored low byte first: 345 is 59 01 00 00 and -2 is FE FF FF FF. Contract days take
// two bytes, which makes 12 + 4 + 12 + 1 = 29.
TEST_F(AllyStatusTest, TheSaveRecordIsTwentyNineBytes) {
  TAllyStatus companion(0, 7, 12, 0);
  companion.Hp = 345;
  companion.SetHireInfo(1, 2, 7, 1, -2, 9, 3);
  vornSDK::Common::CMemoryStream out(8, GENERIC_READ | GENERIC_WRITE, vornSDK::Common::CMemoryStream::GrowDouble);
  companion.Save(out);
  const auto* data = static_cast<const uint8_t*>(out.GetBuffer().get());
  const std::vector<uint8_t> golden = {
      0x07, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00,  // monster, level
      0x59, 0x01, 0x00, 0x00, 0x02, 0x07, 0x00, 0x01,  // hit points, protected, contract days, follows
      0xFE, 0xFF, 0xFF, 0xFF, 0x09, 0x00, 0x00, 0x00,  // level offset, end flag
      0x03, 0x00, 0x00, 0x00, 0x00,                    // area code, zero
  };
  EXPECT_EQ(std::vector<uint8_t>(data, data + out.GetSize()), golden);
}

TEST_F(AllyStatusTest, TheMasterIsFollowedRoundACornerAndLostWhenHeLeaves) {
  std::vector<collision_test::Triangle> walls = collision_test::WallFacingMinusX(1.5f, -1, 4.6f, -1, 5);
  collision_test::Append(walls, collision_test::WallFacingMinusX(1.5f, 5.4f, 10, -1, 5));
  SetWalls(walls);
  TAllyStatus* status = nullptr;
  TCharacter* ally = Ally({0, 0, 0}, &status);
  GetFieldManager()->AddCharacter(hero.get());
  status->ResetToHero();
  EXPECT_EQ(status->MasterId, hero->GetId());

  hero->SetPosition({0, 0, 5});
  EXPECT_TRUE(status->UpdateFollow(*ally));
  EXPECT_EQ(status->Following + status->MasterInSight, 2);
  // The ally's line to the hero meets x = 1.5 at z = 2.5, inside the first wall, but the place
  // where he was last seen looks through the gap, so following goes on.
  hero->SetPosition({3, 0, 5});
  EXPECT_FALSE(status->UpdateFollow(*ally));
  EXPECT_EQ(status->MasterInSight, 0);
  EXPECT_EQ(status->Following, 1);
  // From (0, 5) the line meets the second wall at z = 7, so his previous place (3, 5) joins the
  // trail.
  hero->SetPosition({3, 0, 9});
  EXPECT_FALSE(status->UpdateFollow(*ally));
  ASSERT_EQ(status->Trail.size(), 2u);
  EXPECT_FLOAT_EQ(status->Trail.back().z, 5.0f);
  EXPECT_EQ(status->Following, 1);

  GetFieldManager()->RemoveCharacter(hero->GetId());
  EXPECT_FALSE(status->UpdateFollow(*ally));
  EXPECT_EQ(status->Following, 0);
  EXPECT_TRUE(status->Trail.empty());
}

TEST_F(AllyStatusTest, ATargetIsKeptOnlyInSight) {
  SetWalls(collision_test::WallFacingMinusZ(6, -5, 5, -1, 5));
  TAllyStatus* status = nullptr;
  TCharacter* ally = Ally({0, 0, 0}, &status);
  TCharacter* enemy = Spawn({0, 0, 4});
  status->TargetId = enemy->GetId();
  status->SetTargetFound(1, enemy);
  status->UpdateTarget(*ally);
  EXPECT_EQ(status->TargetFound, 1);
  // The gap runs between the bodies: the distance of 4 less both radii.
  EXPECT_NEAR(status->Gap, 4.0f - 0.5f - enemy->GetRadius(), 1e-5f);
  EXPECT_EQ(status->DistanceBand, 2);
  EXPECT_NEAR(status->TargetDirection.z, 1.0f, 1e-6f);
  enemy->SetPosition({0, 0, 8});
  status->UpdateTarget(*ally);
  EXPECT_EQ(status->TargetFound, 0) << "behind the wall";

  status->TargetFound = 1;
  status->TargetId = 12345;
  status->UpdateTarget(*ally);
  EXPECT_EQ(status->TargetFound, 0) << "not on the map";
  // Clearing reaches past the target: the master id given at construction goes to 0 as well.
  status->ClearTargetState();
  EXPECT_EQ(status->MasterId, 0u);
}

}  // namespace
}  // namespace field_objects_test
