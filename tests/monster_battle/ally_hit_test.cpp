// The ally battle method: attention to an attacking enemy, the guard of a
// monster facing the hit, the reaction kinds without a latch or the kinds an
// ally ignores, the defeat and the damage floors.
#include <gtest/gtest.h>

#include "Enemy/AllyStates.h"
#include "Enemy/TAllyBattleMethod.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Status/TAllyStatus.h"
#include "Status/TStatusManager.h"
#include "monster_battle_fixture.h"

namespace monster_battle_test {
namespace {

using hero_test::Fails;
using hero_test::Succeeds;

// Sends whole hits through TAllyBattleMethod::ReceiveHit and reads the outcome from the ally's
// state, its status and the recorded sounds and effects.
class AllyHitTest : public MonsterBattleTest {
 protected:
  // A monster on the hero's side at (0, 0, 2) facing +z, in a pose state.
  TCharacter* Ally(uint8_t reaction = 0, bool hitFlag = false) {
    smart_ptr<TCharacter> ally = character_test::MakeCharacter(scene, {0, 0, 2}, 0.5f, TCharacter::RankCharacter,
                                                               nullptr, character_test::PartCloth());
    GetFieldManager()->GetObjectManager()->GetCharacters()[ally->GetId()] = ally;
    smart_ptr<TAllyStatus> made(new TAllyStatus(hero->GetId(), MonsterId, 10, 0));
    made->MaxHp = made->Hp = 1000;
    GetStatusManager()->AddAllyStatus(ally->GetId(), made);
    // The status manager owns the object. Each call of Ally points this at the newest ally, so
    // checks on an earlier one must come before the next call.
    status = made.get();
    ally->SetBattleMethod(smart_ptr<TBattleMethod>(new TAllyBattleMethod(ally.get())));
    auto* pose = new TPoseState(ally.get(), reaction, 0, 0, false);
    pose->hitFlag = hitFlag;
    ally->ChangeState(smart_ptr<TCharState>(pose));
    ally->GetControl().SetDirection(D3DXVECTOR3(0, 0, 1));
    monsters.push_back(ally);
    return ally.get();
  }
  // The cast holds because Ally() installs this very type; a monster made in another way must not
  // be passed.
  TAllyBattleMethod& AllyMethod(TCharacter* ally) { return static_cast<TAllyBattleMethod&>(ally->GetBattleMethod()); }
  // An enemy's hit of the row from the point, the damage-rate draws queued.
  void StrikeFrom(TCharacter* ally, const THitRecord& row, const D3DXVECTOR3& from, uint32_t ownerId = 999,
                  uint32_t side = 1) {
    smart_ptr<THit> hit = EnemyHit(row, 10, from, ownerId);
    hit->side = side;
    // Queued anew for each strike and before ReceiveHit, which draws them, so the damage does not
    // vary between runs.
    random.Queue({Fails, 0});
    AllyMethod(ally).ReceiveHit(hit.get());
  }

  TAllyStatus* status = nullptr;
};

// The ally stands at z 2 and faces +z, so a hit from z 3 is in front and one from z 1 behind. From
// z 2 there is no horizontal direction to push or face, and the guard fails too. The target is
// taken in all four cases.
TEST_F(AllyHitTest, AnEnemysHitFindsTheTargetAndIsGuardedOnlyFromInFront) {
  struct Case {
    const char* name;
    D3DXVECTOR3 from;
    uint8_t unguardable;
    bool guarded;
  };
  for (const Case& c : {Case{"front", {0, 0.5f, 3}, 0, true}, Case{"behind", {0, 0.5f, 1}, 0, false},
                        Case{"no push", {0, 0.5f, 2}, 0, false}, Case{"unguardable", {0, 0.5f, 3}, 1, false}}) {
    // A new key per case, so no case changes the row of another.
    THitRecord& row = FileRow(static_cast<uint32_t>(rows.size() + 1), 1);
    row.pushMode = 1;
    row.unguardable = c.unguardable;
    row.contactEffect = 302;
    row.contactSound = 7;
    // The flag on the pose state is what makes a guard possible here; the other tests leave it off
    // and their hits from the front land.
    TCharacter* ally = Ally(0, true);
    GetEventManager()->ClearCreatedEffects();
    // Sounds of the previous case would otherwise satisfy or spoil the checks below.
    Hush();
    StrikeFrom(ally, row, c.from, 4321);
    EXPECT_EQ(status->TargetFound, 1) << c.name;
    EXPECT_EQ(status->TargetId, 4321u) << c.name;
    EXPECT_TRUE(Created(302)) << c.name << ": the contact shows either way";
    EXPECT_EQ(StateOf<TAllyGuardState>(ally) != nullptr, c.guarded) << c.name;
    EXPECT_EQ(Sounded(TAllyBattleMethod::GuardSound), c.guarded) << c.name;
    // The guard sound replaces the row's own contact sound, so exactly one of the two is heard.
    EXPECT_EQ(Sounded(7), !c.guarded) << c.name;
    EXPECT_EQ(status->Hp == 1000, c.guarded) << c.name;
    if (c.guarded) {
      const D3DXVECTOR3 facing = ally->GetDirection();
      EXPECT_NEAR(facing.z, 1.0f, 1e-5f) << "turned to face the hit's source";
    }
  }
}

// Two strikes in a row must give the same reaction, which shows that the first leaves nothing
// behind to block the second. Ailment kinds 4, 10 and 11 change nothing, even at a chance of 1000:
// the row's reaction kind 1 comes through.
TEST_F(AllyHitTest, ReactionsHaveNoLatchAndPetrifyStealAndControlRowsArePlainHits) {
  struct Case {
    uint8_t kind;
    uint8_t ailment;
    uint8_t expected;
  };
  for (const Case& c : {Case{7, 0, 7}, Case{1, 4, 1}, Case{1, 10, 1}, Case{1, 11, 1}, Case{6, 0, 6}}) {
    THitRecord& row = FileRow(static_cast<uint32_t>(rows.size() + 1), c.kind);
    row.ailmentKind = c.ailment;
    row.ailmentChance = 1000.0f;
    TCharacter* ally = Ally();
    for (int strike = 0; strike < 2; ++strike) {
      // Leaves the damage state of the previous strike, so the state found below comes from this
      // one.
      ally->ChangeState(smart_ptr<TCharState>(new TPoseState(ally, 0, 0, 0, false)));
      StrikeFrom(ally, row, {0, 0.5f, 3});
      ASSERT_NE(StateOf<TAllyDamageState>(ally), nullptr) << int(c.kind) << "/" << int(c.ailment);
      EXPECT_EQ(StateOf<TAllyDamageState>(ally)->GetHitReaction(), c.expected) << int(c.kind) << " strike " << strike;
    }
    EXPECT_LT(status->Hp, 1000) << "the damage is done";
  }
}

TEST_F(AllyHitTest, TheLastHitPointHandsTheDeathWithTheStateReactionAndADisengagedRockThinks) {
  THitRecord& row = FileRow(1, 0);
  TCharacter* ally = Ally(4);
  // One point left, so the hit is fatal. The 4 given to the pose state, and not the row's kind 0,
  // has to arrive in the death state.
  status->Hp = 1;
  StrikeFrom(ally, row, {0, 0.5f, 3});
  ASSERT_NE(StateOf<TAllyDeathState>(ally), nullptr);
  EXPECT_EQ(StateOf<TAllyDeathState>(ally)->GetReaction(), 4);

  data->NoFlinch = 1;
  // From here on status belongs to the second ally, which starts with full points and no target.
  TCharacter* rock = Ally();
  rock->ChangeState(smart_ptr<TCharState>(new TPoseState(rock, 0, 0, 0, true)));
  StrikeFrom(rock, row, {0, 0.5f, 3}, 999, THit::EffectSide);
  EXPECT_EQ(status->TargetFound, 0) << "an effect's hit brings no target";
  EXPECT_NE(StateOf<TAllyNeutralState>(rock), nullptr) << "it thinks anew: idle without a target";
}

// Ten calls make one cycle, which takes a point here: 1000 to 999, then to 998. The element number
// is the argument, and it may change within a cycle.
TEST_F(AllyHitTest, DamageFloorsTakeTheirCycleFromTheGatheredDamage) {
  TCharacter* ally = Ally();
  TAllyBattleMethod& method = AllyMethod(ally);
  GetEventManager()->ClearPlayedEffects();
  for (int i = 0; i < 10; ++i) method.TakeFloorDamage(2);
  EXPECT_EQ(status->Hp, 999);
  EXPECT_EQ(method.floorDamageTotal, 1);
  for (int i = 0; i < 10; ++i) method.TakeFloorDamage(9);
  EXPECT_EQ(method.floorDamageTotal, 1) << "trunc(111 x 0.01); rate 1.0 outside the six elements";
  EXPECT_EQ(status->Hp, 998);
  method.TakeFloorDamage(1);
  method.TakeFloorDamage(3);
  // With the two calls above this makes the third cycle's ten. The four effects expected below fit
  // the first call of each cycle: element 2, then 9, then 1, and element 3 from the single call
  // that opens the fourth.
  for (int i = 0; i < 8; ++i) method.TakeFloorDamage(3);
  method.TakeFloorDamage(3);
  EXPECT_EQ(TakePlayed(), (std::vector<uint32_t>{405, 405, 390, 408}));
  status->Hp = 1;
  method.floorDamageTotal = 500;
  // One call of the fourth cycle has been made already, so ten more are enough to complete it and
  // take the last point.
  for (int i = 0; i < 10; ++i) method.TakeFloorDamage(2);
  ASSERT_NE(StateOf<TAllyDeathState>(ally), nullptr);
  EXPECT_EQ(StateOf<TAllyDeathState>(ally)->GetReaction(), 3) << "built with 1";

  data->NoAllyEffect = 1;
  TCharacter* spared = Ally();
  // Empties the list of what the calls before played, so the final check sees the spared ally
  // alone.
  TakePlayed();
  // Thirty calls would be three full cycles, yet with NoAllyEffect set they take no points and
  // play nothing.
  for (int i = 0; i < 30; ++i) AllyMethod(spared).TakeFloorDamage(1);
  EXPECT_EQ(status->Hp, 1000);
  EXPECT_TRUE(TakePlayed().empty());
}

}  // namespace
}  // namespace monster_battle_test
