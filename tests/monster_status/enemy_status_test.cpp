// A field enemy's status: its figures at its level, the damage of hits, the
// target it tracks across walls, its damage display, drops and steals.
#include <gtest/gtest.h>

#include "Common/vornException.h"
#include "Common/vornRandom.h"
#include "EnemyBookManager/TEnemyBookManager.h"
#include "Event/TEventManager.h"
#include "Hit/THit.h"
#include "Item/TItemManager.h"
#include "monster_status_fixture.h"

namespace field_objects_test {
namespace {

using vornSDK::Common::CRandomScript;

using EnemyStatusTest = MonsterStatusTest;

// Tests a field enemy's status through its whole life: figures from its kind's record and level,
// damage taken, the damage display, drops and steals, and the trails it keeps to its target and
// back to its start. Arithmetic cases use a status made by hand, with raw defences and 1000 hit
// points, while sight cases spawn a real enemy and use its filed status. Random outcomes are fixed
// by queuing draws before the call that takes them. The trail cases depend on the order of moves,
// since each update compares the new place with the one recorded before.
TEST_F(EnemyStatusTest, FiguresFollowTheLevelCurveAndTheTrailStartsAboveTheSpawn) {
  kind->PhysicalAttack = kind->Dex = kind->PhysicalDefense = 100;
  kind->MagicAttack = kind->Con = kind->MagicDefense = 100;
  kind->MaxHp = 100;
  kind->BodyRadius = 0.5f;
  TEnemyStatus status(7, 1, nullptr, {1, 2, 3});
  // trunc(100 x 21.37 x 0.0125 + 21 x 100 x 0.001) = 28
  for (const int16_t value : status.Values) EXPECT_EQ(value, 28);
  EXPECT_EQ(status.MaxHp, 28);
  EXPECT_EQ(status.Hp, 28);
  EXPECT_EQ(status.GetPhysicalAttack(), 42);
  EXPECT_EQ(status.GetMagicAttack(), 42);
  EXPECT_EQ(status.GetPhysicalDefense(), 21);
  EXPECT_EQ(status.GetMagicDefense(), 21);
  EXPECT_EQ(status.GetDex(), 28);
  EXPECT_EQ(status.GetCon(), 28);
  kind->ElementDefense[1] = 0.5f;
  // Element 7 reads entry 1 of the kind's table, the same entry that element 2 meets in the hit
  // cases.
  EXPECT_FLOAT_EQ(status.GetElementDefenseRate(7), 0.5f);
  EXPECT_FLOAT_EQ(status.GetElementAttackRate(7), 1.0f);
  EXPECT_FLOAT_EQ(status.GetFamilyRate(12), 1.0f);
  ASSERT_EQ(status.Points.size(), 1u);
  // The spawn height of 2 plus the body radius of 0.5.
  EXPECT_FLOAT_EQ(status.Points.front().y, 2.5f);
  EXPECT_THROW(TEnemyStatus(999, 1, nullptr, {0, 0, 0}), vornSDK::Common::CNullPointerException);
}

// What is left of the power over the defence is multiplied step by step. A power of 25 against 15
// leaves 10; from the hero's side 10 x 1.8f truncates to 17, and 15 levels above doubles it to 20.
// Magic takes 29 - 9 = 20, x 1.5 = 30, x 0.5 = 15. Kind 2 uses the half sum (15 + 9) / 2 = 12, so
// 32 leaves 20, halved twice to 5.
TEST_F(EnemyStatusTest, HitsCountTheirStepsTruncatingEachOne) {
  kind->ElementDefense[1] = 0.5f;
  kind->Family = 3;
  THitRecord halfRow;
  halfRow.damageFactor = 0.5f;
  struct Case {
    const char* what;
    uint8_t attackKind;
    uint32_t side;
    int16_t power;
    int32_t levelDifference;
    uint8_t element;
    float elementMultiplier;
    float familyRate;
    const THitRecord* row;
    float scale;
    int16_t expected;
  };
  // Defences 20 x 0.75 = 15 (physical) and 12 x 0.75 = 9 (magic).
  const Case cases[] = {
      {"power below the defence", 0, 1, 14, 0, 0, 1, 1, nullptr, 1, 0},
      {"power at the defence", 0, 1, 15, 0, 0, 1, 1, nullptr, 1, 0},
      {"a field enemy's hit", 0, 1, 25, 0, 0, 1, 1, nullptr, 1, 10},
      {"the hero's side: 5 x 1.8f", 0, 0, 20, 0, 0, 1, 1, nullptr, 1, 8},
      {"the hero's side: 10 x 1.8f", 0, 0, 25, 0, 0, 1, 1, nullptr, 1, 17},
      {"15 levels above", 0, 1, 25, 15, 0, 1, 1, nullptr, 1, 20},
      {"30 levels above, no more", 0, 1, 25, 30, 0, 1, 1, nullptr, 1, 20},
      {"15 levels below", 0, 1, 25, -15, 0, 1, 1, nullptr, 1, 0},
      {"the row's factor and the scale", 0, 1, 35, 0, 0, 1, 1, &halfRow, 0.2f, 2},
      {"magic: element multiplier, then water x 0.5", 1, 1, 29, 0, 2, 1.5f, 0.5f, nullptr, 1, 15},
      {"physical: the family rate, no element", 0, 1, 35, 0, 2, 1.5f, 0.5f, nullptr, 1, 10},
      {"both: the half sum of the defences, element and family", 2, 1, 32, 0, 2, 1.0f, 0.5f, nullptr, 1, 5},
  };
  for (const Case& c : cases) {
    // A fresh status for each case, so the hit points are counted from 1000 again.
    TEnemyStatus status = Figures(20, 20, 12);
    THit hit;
    hit.attackKind = c.attackKind;
    hit.side = c.side;
    hit.basePower = c.power;
    // The target stands at level 20, so even 15 levels below gives the attacker a positive,
    // unsigned level of 5.
    hit.level = static_cast<uint32_t>(20 + c.levelDifference);
    hit.element = c.element;
    hit.elementMultiplier = c.elementMultiplier;
    // Families count from 1 and the rates from 0: the kind's family 3 reads entry 2.
    hit.familyRates[2] = c.familyRate;
    hit.record = c.row;
    hit.damageScale = c.scale;
    EXPECT_EQ(status.ApplyHit(hit, 1.0f), c.expected) << c.what;
    EXPECT_EQ(status.Hp, 1000 - c.expected) << c.what;
  }
  // With no defence a power of 100 would do damage, but a target already at 0 hit points takes
  // none and reports 0.
  TEnemyStatus down = Figures(1, 0, 0);
  down.Hp = 0;
  THit hit;
  hit.basePower = 100;
  EXPECT_EQ(down.ApplyHit(hit, 1.0f), 0);
  EXPECT_EQ(down.Hp, 0);
}

// The order shows in the third case: 10 x 1.45f gives 14, then 14 x 1.8f gives 25, while boosting
// first would give 17 and then 24. In the first case 0.9f lies just under 0.9, so 10 becomes 8 and
// not 9.
TEST_F(EnemyStatusTest, TheRateScalesTheDamageBeforeTheSidesBoost) {
  // 10 over the defence of 15; each product truncated on its own.
  const struct {
    uint32_t side;
    float rate;
    int16_t expected;
  } cases[] = {{1, 0.9f, 8}, {1, 1.45f, 14}, {0, 1.45f, 25}, {0, 0.5f, 8}};
  for (const auto& c : cases) {
    TEnemyStatus status = Figures(20, 20, 12);
    THit hit;
    hit.side = c.side;
    hit.basePower = 25;
    hit.level = 20;
    EXPECT_EQ(status.ApplyHit(hit, c.rate), c.expected) << c.side << " " << c.rate;
  }
}

// Adding 0 leaves 70 standing above the maximum of 50; a real change clamps, so healing 5 brings
// it to 50 and losing 80 stops at 0.
TEST_F(EnemyStatusTest, HitPointsStayWithinTheirBoundsAndZeroChangesNothing) {
  TEnemyStatus status = Figures(1, 0, 0);
  status.MaxHp = 50;
  status.Hp = 70;
  status.AddHp(0);
  EXPECT_EQ(status.Hp, 70);
  status.Heal(5);
  EXPECT_EQ(status.Hp, 50);
  status.AddHp(-80);
  EXPECT_EQ(status.Hp, 0);
}

TEST_F(EnemyStatusTest, AnEnemyThatDoesNotFlinchShowsItsBurstAfterTheDelayAndItsDefeatOnce) {
  kind->NoFlinch = 1;
  TEnemyStatus status = Figures(1, 0, 0);
  status.AddDamage({1, 2, 3}, 5, 1, 0, 10);
  status.AddDamage({4, 5, 6}, 7, 1, 0, 10);
  // The third argument is 0 here, so the hit lengthens the chain to 3 but adds nothing to the
  // pending count or to the sum of 5 + 7 = 12.
  status.AddDamage({7, 8, 9}, 100, 0, 0, 10);
  EXPECT_EQ(status.PendingHits, 2);
  EXPECT_EQ(status.HitChain, 3);
  EXPECT_EQ(status.DamageSum, 12u);
  EXPECT_FLOAT_EQ(status.LastHitPosition.x, 4.0f) << "only counted hits move it";
  // With a delay of 10, ten updates still show nothing; the eleventh shows the burst and ends the
  // chain.
  for (int i = 0; i < 10; ++i) status.UpdateDamageDisplay();
  EXPECT_TRUE(Shown().empty());
  status.UpdateDamageDisplay();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown().back().damage, 12u);
  EXPECT_EQ(Shown().back().hits, 2u);
  EXPECT_EQ(status.HitChain, 0);
  status.UpdateDamageDisplay();
  EXPECT_EQ(Shown().size(), 1u) << "nothing pending";

  // The defeat: ten hits, which the display keeps over the smaller burst.
  for (int i = 0; i < 10; ++i) status.AddDamage({0, 0, 0}, 9, 1, 0, 10);
  // Set by hand to show that the flush at defeat clears all three along with the pending hits.
  status.Reaction7Latch = status.FaintActive = status.FrozenActive = 1;
  status.FlushDamageDisplay(1);
  EXPECT_EQ(status.ExperienceGiven, 1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown().back().damage, 90u);
  EXPECT_EQ(Shown().back().hits, 10u);
  EXPECT_EQ(status.Reaction7Latch + status.FaintActive + status.FrozenActive + status.PendingHits, 0);
  // Twenty hits outnumber the ten on show, so a second showing would be seen in the count. The
  // flush still empties the sum.
  for (int i = 0; i < 20; ++i) status.AddDamage({0, 0, 0}, 1, 1, 0, 10);
  status.FlushDamageDisplay(1);
  EXPECT_EQ(Shown().back().hits, 10u) << "a second defeat shows nothing";
  EXPECT_EQ(status.DamageSum, 0u);
}

// Each slot tried takes one draw, and the first success ends the search. A chance of 10 gives slot
// 3 a limit of 1000, so even a roll of 99 drops item 13, and the book marks that slot alone.
TEST_F(EnemyStatusTest, TheDropTriesSlotThreeFirstAndMarksTheBook) {
  kind->BookNumber = 3;
  kind->DropItem[0] = 11;
  kind->DropItem[1] = 12;
  kind->DropItem[2] = 13;
  kind->DropChance[0] = kind->DropChance[1] = kind->DropChance[2] = 10.0f;
  TEnemyBookManager::Reset();
  TEnemyStatus status = Figures(1, 0, 0);
  // Caching the meshes drops three items itself, so later counts are taken from this number.
  const size_t before = CacheMeshesOf({11, 12, 13});
  CRandomScript script;
  script.Queue(DrawFor(99.0));
  status.DropItems({1, 0, 1}, {0, 1, 0});
  ASSERT_EQ(objects->GetDroppedItems().size(), before + 1);
  EXPECT_EQ(DroppedItemId(), 13u);
  EXPECT_EQ(script.DrawCount("TEnemyStatusRewards.cpp"), 1u) << "one item at most";
  const TEnemyBookEntry& entry = *GetEnemyBookManager()->GetEntry(3);
  EXPECT_EQ(entry.drop1 + entry.drop2, 0);
  EXPECT_EQ(entry.drop3, 1);

  // Slot 3 misses (r = 50 is not below 10 x 1.0 x 10 x 0.4), slot 1 drops.
  kind->DropChance[2] = 0.4f;
  kind->DropChance[0] = 6.0f;
  // One draw for slot 3, whose limit is now 40, and one for slot 1.
  script.Queue({DrawFor(50.0), DrawFor(50.0)});
  status.DropItems({1, 0, 1}, {0, 1, 0});
  ASSERT_EQ(objects->GetDroppedItems().size(), before + 2);
  EXPECT_EQ(DroppedItemId(), 11u);
}

// Rolls on either side of each limit: the family 3 record drops item 1183 below 10, while kind 7,
// of family 2 with SpecialDrop set, drops 1172 below 2.
TEST_F(EnemyStatusTest, WithoutATableDropTheFamilyItemMayFall) {
  smart_ptr<TMonsterData> grouped(new TMonsterData);
  grouped->MonsterId = 5050;
  grouped->Family = 3;
  GetStatusManager()->GetMonsterDataTable()[5050] = grouped;
  kind->Family = 2;
  kind->SpecialDrop = 1;
  struct Case {
    TMonsterData* data;
    double roll;
    uint32_t dropped;  // 0: none
  } cases[] = {{grouped.get(), 9.99, 1183}, {grouped.get(), 10.01, 0}, {kind, 1.99, 1172}, {kind, 2.01, 0}};
  CacheMeshesOf({1183, 1172});
  CRandomScript script;
  for (const Case& c : cases) {
    TEnemyStatus status = Figures(1, 0, 0);
    // The id and the record are changed together so that they name the same monster.
    status.MonsterId = c.data->MonsterId;
    status.MonsterData = c.data;
    const size_t before = objects->GetDroppedItems().size();
    script.Queue(DrawFor(c.roll));
    status.DropItems({0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(objects->GetDroppedItems().size(), before + (c.dropped != 0 ? 1 : 0)) << c.roll;
    if (c.dropped != 0) EXPECT_EQ(DroppedItemId(), c.dropped);
  }
}

TEST_F(EnemyStatusTest, OneStealAtMostFromTheFirstTwoSlots) {
  kind->DropItem[1] = 12;
  kind->DropItem[2] = 13;
  kind->DropChance[1] = 0.1f;
  // A chance this high would succeed if the third slot were tried, so the miss at a roll of 60
  // shows that stealing stops at the second.
  kind->DropChance[2] = 100.0f;
  TEnemyStatus status = Figures(1, 0, 0);
  CRandomScript script;
  // 0.1 x 10 x 1.0 x 50 = 50: a roll of 60 misses, 40 takes the item.
  script.Queue(DrawFor(60.0));
  EXPECT_EQ(status.TrySteal(1.0f), 0u);
  script.Queue(DrawFor(40.0));
  const uint32_t serial = status.TrySteal(1.0f);
  ASSERT_NE(serial, 0u);
  EXPECT_EQ(GetItemManager()->GetItem(serial)->itemId, 12u);
  // Resets the count, so the check below shows that a second steal is refused before a draw is
  // made, whatever the factor.
  script.ClearDraws();
  EXPECT_EQ(status.TrySteal(100.0f), 0u);
  EXPECT_EQ(script.DrawCount(), 0u);
}

// Each limit belongs to the band above it: 2.49 is still band 1, and 2.5 is band 2.
TEST_F(EnemyStatusTest, DistanceBandsBreakAtTheirLimits) {
  const struct {
    float gap;
    uint16_t band;
  } cases[] = {{0.99f, 0}, {1.0f, 1}, {2.49f, 1}, {2.5f, 2}, {5.49f, 2}, {5.5f, 3}, {40.0f, 3}};
  for (const auto& c : cases) EXPECT_EQ(DistanceBandOf(c.gap), c.band) << c.gap;
}

TEST_F(EnemyStatusTest, ARestartedTrailHoldsTheOnePointWhateverItHeld) {
  const D3DXVECTOR3 point(1.0f, 2.0f, 3.0f);
  for (size_t held : {0u, 1u, 3u}) {
    // The old points differ from the new one, so a leftover would show.
    TPointTrail trail(held, D3DXVECTOR3(9.0f, 9.0f, 9.0f));
    RestartTrail(trail, point);
    ASSERT_EQ(trail.size(), 1u) << held;
    EXPECT_EQ(trail.front(), point) << held;
  }
}

TEST_F(EnemyStatusTest, ATargetInViewIsMeasuredAndFoundOnceWithItsEffectAndSound) {
  TCharacter* enemy = Spawn({0, 0, 0});
  TEnemyStatus& status = StatusOf(enemy);
  hero->SetPosition({0, 0, -4});
  GetFieldManager()->AddCharacter(hero.get());
  // Spawning may play effects and sounds of its own; they are cleared so that what follows comes
  // from finding the target.
  GetEventManager()->ClearPlayedEffects();
  Hush();
  status.TargetId = hero->GetId();
  status.SetTargetFound(1, enemy);
  // The second call finds the target already found and must play nothing more.
  status.SetTargetFound(1, enemy);
  ASSERT_EQ(GetEventManager()->GetPlayedEffects().size(), 1u);
  EXPECT_EQ(GetEventManager()->GetPlayedEffects()[0].effectNo, TEnemyStatus::FoundEffect);
  EXPECT_TRUE(Sounded(TEnemyStatus::FoundSound));

  EXPECT_TRUE(status.UpdateTarget(*enemy, 0));
  EXPECT_EQ(status.ViewBlocked, 0);
  EXPECT_NEAR(status.Gap, 4.0f - hero->GetRadius() - enemy->GetRadius(), 1e-5f);
  EXPECT_EQ(status.DistanceBand, 2);
  EXPECT_NEAR(status.TargetAngle, 0.0f, 1e-4f) << "straight ahead";
  EXPECT_NEAR(status.TargetDirection.z, -1.0f, 1e-6f);
  ASSERT_EQ(status.TargetTrail.size(), 1u);
  EXPECT_NEAR(status.AngleFromTarget, 0.0f, 1e-4f) << "the hero faces the enemy";

  // The hero keeps his facing of +z, so from his new place at the side the enemy lies a quarter
  // turn off for him too.
  hero->SetPosition({4, 0, 0});
  status.UpdateTarget(*enemy, 0);
  EXPECT_NEAR(status.TargetAngle, 90.0f, 1e-3f) << "a quarter turn from a monster facing -z";
  EXPECT_NEAR(status.AngleFromTarget, 90.0f, 1e-3f);
}

TEST_F(EnemyStatusTest, ATargetRoundACornerIsFollowedAlongTheTrailAndLostWhenItLeaves) {
  // Two walls in the plane x = 1.5 with a gap at z = 5.
  std::vector<collision_test::Triangle> walls = collision_test::WallFacingMinusX(1.5f, -1, 4.6f, -1, 5);
  collision_test::Append(walls, collision_test::WallFacingMinusX(1.5f, 5.4f, 10, -1, 5));
  SetWalls(walls);
  TCharacter* enemy = Spawn({0, 0, 0});
  TEnemyStatus& status = StatusOf(enemy);
  GetFieldManager()->AddCharacter(hero.get());
  status.TargetId = hero->GetId();
  status.TargetFound = 1;
  const float height = hero->GetRadius();

  hero->SetPosition({0, 0, 5});
  ASSERT_TRUE(status.UpdateTarget(*enemy, 0));
  // Through the gap, out of the enemy's sight but in sight of the trail.
  hero->SetPosition({3, 0, 5});
  // The direct line meets x = 1.5 at z = 2.5, inside the wall, while the line from the trail's
  // point (0, 5) passes the gap. The target stays found and no point is added.
  EXPECT_FALSE(status.UpdateTarget(*enemy, 0));
  EXPECT_EQ(status.ViewBlocked, 1);
  EXPECT_EQ(status.TargetTrail.size(), 1u);
  EXPECT_EQ(status.TargetFound, 1);
  // Round the corner: the point where it was last seen joins the trail.
  hero->SetPosition({3, 0, 9});
  // From (0, 5) the line now meets the wall at z = 7, so (3, 5), recorded by the update before,
  // becomes the next point to walk to.
  EXPECT_FALSE(status.UpdateTarget(*enemy, 0));
  ASSERT_EQ(status.TargetTrail.size(), 2u);
  EXPECT_FLOAT_EQ(status.TargetTrail.back().x, 3.0f);
  EXPECT_FLOAT_EQ(status.TargetTrail.back().y, height);
  EXPECT_FLOAT_EQ(status.TargetTrail.back().z, 5.0f);
  EXPECT_FLOAT_EQ(status.LastSeenTarget.z, 9.0f);

  // Filed so that losing the target can be seen to take the enemy off the hero's chasers as well.
  GetFieldManager()->AddChaser(hero->GetId(), enemy->GetId(), 1);
  GetFieldManager()->RemoveCharacter(hero->GetId());
  EXPECT_FALSE(status.UpdateTarget(*enemy, 0));
  EXPECT_EQ(status.TargetFound, 0);
  EXPECT_TRUE(status.TargetTrail.empty());
  EXPECT_EQ(GetFieldManager()->GetLastChaser(hero->GetId()), 0u);
}

// The wall ends at z = 0. From the start (0, -3) the line to (-2, 2) passes x = -1.5 at z = 0.75,
// clear of it, but the line to (-3, -3) is blocked, so the place recorded before, (-2, 2), joins
// the trail, raised by the enemy's radius.
TEST_F(EnemyStatusTest, TheTrailBackGainsAPointWhereTheEnemyLeftItsSight) {
  SetWalls(collision_test::WallFacingMinusX(-1.5f, -5, 0, -1, 5));
  TCharacter* enemy = Spawn({0, 0, -3});
  TEnemyStatus& status = StatusOf(enemy);
  ASSERT_EQ(status.Points.size(), 1u);
  for (const D3DXVECTOR3& at : {D3DXVECTOR3(0, 0, 2), D3DXVECTOR3(-2, 0, 2)}) {
    enemy->SetPosition(at);
    status.CommitPoint(*enemy);
    EXPECT_EQ(status.Points.size(), 1u) << "still in sight of the start";
  }
  enemy->SetPosition({-3, 0, -3});
  status.CommitPoint(*enemy);
  ASSERT_EQ(status.Points.size(), 2u);
  EXPECT_FLOAT_EQ(status.Points.back().x, -2.0f);
  EXPECT_FLOAT_EQ(status.Points.back().y, enemy->GetRadius());
  EXPECT_FLOAT_EQ(status.Points.back().z, 2.0f);

  // Emptied by a pop point's reset, the trail starts again where the enemy
  // was last recorded.
  status.ClearPoints();
  status.CommitPoint(*enemy);
  ASSERT_EQ(status.Points.size(), 1u);
  EXPECT_FLOAT_EQ(status.Points.front().x, -3.0f);
  EXPECT_FLOAT_EQ(status.Points.front().z, -3.0f);
}

}  // namespace
}  // namespace field_objects_test
