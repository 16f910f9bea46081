// The hit ailments on a monster on the hero's side as its battle method calls
// them: the drain without a roll, the timed damage with its flinches and the
// plain form of instant defeat.
#include <gtest/gtest.h>

#include <algorithm>

#include "Enemy/AllyHitAilments.h"
#include "Enemy/AllyStates.h"
#include "Event/TEventManager.h"
#include "Field/TBattleEffectObject.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Status/TStatusManager.h"
#include "monster_battle_fixture.h"
#include "support/fixed_status.h"

namespace monster_battle_test {
namespace {

using hero_test::Fails;
using hero_test::Succeeds;

// Hit points as the ally status keeps them, taken by AddHp within 0..1000.
class TAllyPoints : public vorn_test::TFixedStatus {
 public:
  // Works on the points below alone and returns what is left, so a test can set and read them
  // directly.
  uint32_t AddHp(int32_t amount) override {
    points = std::max(0, std::min(1000, points + amount));
    return static_cast<uint32_t>(points);
  }
  int32_t points = 1000;
};

// Calls the ailment functions directly with a status of its own, so neither hit damage nor the
// ally's own battle method takes part. Ally() has to run first, as it sets the method these calls
// need.
class AllyAilmentTest : public MonsterBattleTest {
 protected:
  TCharacter* Ally() {
    smart_ptr<TCharacter> ally = character_test::MakeCharacter(scene, {0, 0, 2}, 0.5f, TCharacter::RankCharacter,
                                                               nullptr, character_test::PartCloth());
    GetStatusManager()->AddAllyStatus(ally->GetId(), smart_ptr<TAllyStatus>(new TAllyStatus(0, MonsterId, 10, 0)));
    // Kept as a raw pointer for the calls in the tests. The ally owns it from the next line on,
    // and the monsters list keeps the ally alive.
    method = new character_test::TSphereBattleMethod(ally.get(), {0.5f}, 0.5f);
    ally->SetBattleMethod(smart_ptr<TBattleMethod>(method));
    ally->ChangeState(smart_ptr<TCharState>(new TPoseState(ally.get(), 0, 0, 0, false)));
    monsters.push_back(ally);
    return ally.get();
  }
  smart_ptr<THit> RowHit(uint8_t kind, uint32_t key = 1) {
    THitRecord& row = FileRow(key, 0);
    row.ailmentKind = kind;
    // The queued draw decides between success and failure where the kind makes a roll.
    row.ailmentChance = 1.0f;
    return EnemyHit(row, 10, {0, 0.5f, 2}, 999);
  }

  character_test::TSphereBattleMethod* method = nullptr;
  TAllyPoints status;
};

// The 103 is the damage to drain from: a fifth is 20.6, cut to 20 for the orb. No draw is queued,
// and none may be counted either.
TEST_F(AllyAilmentTest, ADrainSendsFiveOrbsOfAFifthWithoutARoll) {
  TCharacter* ally = Ally();
  smart_ptr<THit> hit = RowHit(9);
  TFieldObjectManager* objects = GetFieldManager()->GetObjectManager();
  const size_t before = objects->GetFieldObjects().size();
  random.ClearDraws();
  EXPECT_FALSE(ApplyAllyRowAilments(*method, status, status.points, *data, *hit, 103));
  EXPECT_EQ(random.DrawCount("TBattleMethodRolls.cpp"), 0u) << "no roll";
  ASSERT_EQ(objects->GetFieldObjects().size(), before + 5);
  const auto* orb = dynamic_cast<TBattleEffectObject*>(objects->GetFieldObjects().back().get());
  ASSERT_NE(orb, nullptr);
  EXPECT_EQ(orb->GetAmount(), 20u);
  (void)ally;
}

// Over 600 frames the ailment takes 120 points with 10 flinches, which comes to 12 points and one
// flinch per 60 frames. With 12 points left, 60 frames are therefore enough to kill.
TEST_F(AllyAilmentTest, TimedDamageTicksAndFlinchesAndTheLastPointKills) {
  TCharacter* ally = Ally();
  smart_ptr<THit> hit = RowHit(2);
  // Makes the roll for the ailment succeed; without it the timer would not be sure to start.
  random.Queue(Succeeds);
  ApplyAllyRowAilments(*method, status, status.points, *data, *hit, 0);
  EXPECT_EQ(method->kind2Timer, 600);
  int flinches = 0;
  for (int frame = 0; frame < 600; ++frame) {
    UpdateAllyAilments(*method, status, status.points, *data);
    if (dynamic_cast<TAllyDamageState*>(ally->GetState().get()) != nullptr) {
      ++flinches;
      // Back to the pose, or the same damage state would be counted again in the following frames
      // and hide the next flinch.
      ally->ChangeState(smart_ptr<TCharState>(new TPoseState(ally, 0, 0, 0, false)));
    }
  }
  EXPECT_EQ(status.points, 1000 - 120);
  EXPECT_EQ(flinches, 10);
  random.Queue(Succeeds);
  // The first timer has run out after its 600 frames, so the ailment is applied anew.
  ApplyAllyRowAilments(*method, status, status.points, *data, *hit, 0);
  status.points = 12;
  for (int frame = 0; frame < 60; ++frame) UpdateAllyAilments(*method, status, status.points, *data);
  ASSERT_NE(dynamic_cast<TAllyDeathState*>(ally->GetState().get()), nullptr);
  EXPECT_EQ(dynamic_cast<TAllyDeathState*>(ally->GetState().get())->GetReaction(), 3) << "reaction 1 becomes 3";
}

TEST_F(AllyAilmentTest, InstantDefeatIsAlwaysThePlainFormAtTheHit) {
  data->MonsterClass = 1;
  TCharacter* ally = Ally();
  smart_ptr<THit> hit = RowHit(7, 5);
  // Drops effects played earlier, so the list at the end holds those of this hit alone.
  GetEventManager()->ClearPlayedEffects();
  random.Queue(Succeeds);
  // True tells the caller that the ally is already defeated and in its death state; the drain
  // above, which leaves the ally alive, answers false.
  EXPECT_TRUE(ApplyAllyRowAilments(*method, status, status.points, *data, *hit, 0));
  EXPECT_NE(dynamic_cast<TAllyDeathState*>(ally->GetState().get()), nullptr) << "no class test for allies";
  EXPECT_EQ(TakePlayed(), std::vector<uint32_t>{247});
}

}  // namespace
}  // namespace monster_battle_test
