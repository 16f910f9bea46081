// The enemy battle method's hit pipeline: what stops a hit, the critical
// chance and its effect and sound, the contact effects, the attack hits, the
// reaction choice, the defeat and the control of a monster.
#include <gtest/gtest.h>

#include "Char/TCharacterControl.h"
#include "Enemy/EnemyAilmentStates.h"
#include "Enemy/EnemyLeaveStates.h"
#include "Enemy/EnemyReactionStates.h"
#include "Enemy/EnemySearchStates.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Hit/THitManager.h"
#include "Interface/TInterfaceManager.h"
#include "Status/TStatusManager.h"
#include "monster_battle_fixture.h"
#include "support/log_in_temp_dir.h"

namespace monster_battle_test {
namespace {

using hero_test::Fails;
using hero_test::Succeeds;

TEST_F(MonsterBattleTest, UntouchableDeadOrGuardedHitsChangeNothing) {
  THitRecord& row = FileRow(1, 1);
  // The ailment and the contact effect are there to give the hit something to show: if it got
  // through, a draw or a created effect would betray it.
  row.ailmentKind = 3;
  row.contactEffect = 302;
  struct Case {
    uint8_t reaction;
    uint8_t guard;
    int32_t hp;
  };
  // Each case has one reason to stop the hit: the state's hit reaction 15, no hit points left, or
  // guard kind 3. All three must end it before the first random draw.
  for (const Case& c : {Case{15, 0, 1000}, Case{0, 0, 0}, Case{0, 3, 1000}}) {
    TCharacter* monster = Monster(c.reaction, c.guard);
    StatusOf(monster).Hp = c.hp;
    // A value chosen by the test, to show whether a stopped hit still writes the field.
    MethodOf(monster).attackSeen = 7;
    smart_ptr<THit> hit = HeroHit(row);
    random.ClearDraws();
    MethodOf(monster).ReceiveHit(hit.get());
    EXPECT_EQ(MethodOf(monster).attackSeen, 7) << int(c.reaction);
    EXPECT_EQ(StatusOf(monster).Hp, c.hp);
    EXPECT_EQ(random.DrawCount(), 0u);
    EXPECT_TRUE(GetEventManager()->GetCreatedEffects().empty());
  }
}

TEST_F(MonsterBattleTest, CriticalChanceGrowsWithTheHerosPassivesOnHerSideOnly) {
  // The two passives multiply the base chance of 0.05: 0.05 x 2.0 x 3.0 = 0.30. A draw is a 32-bit
  // number read as a fraction of 2^32, so 0.29 is queued as 0.29 x 4294967296.
  Status().SetPassive(5, true, 2.0f);
  Status().SetPassive(6, true, 3.0f);
  THitRecord& row = FileRow(1, 1);
  row.attackKind = 2;
  row.contactSound = 5;
  TCharacter* monster = Monster();
  smart_ptr<THit> hit = HeroHit(row);
  hit->attackKind = 2;
  // u = 0.29 is below 0.05 x 2.0 x 3.0: critical.
  Strike(monster, *hit, static_cast<uint32_t>(0.29 * 4294967296.0));
  EXPECT_TRUE(Created(TEnemyBattleMethod::CriticalEffect));
  EXPECT_TRUE(Sounded(TEnemyBattleMethod::CriticalSound));
  // The critical sound takes the place of the row's own sound 5; the two are not played together.
  EXPECT_FALSE(Sounded(5));
  // Forgets the first strike's critical effect, which would otherwise satisfy the search after the
  // second.
  GetEventManager()->ClearCreatedEffects();
  smart_ptr<THit> effectHit = HeroHit(row);
  // On the effect side the passives do not count. The draw of 0.06 tells the two apart: it lies
  // above the bare 0.05 but below 0.30, so it would be critical if the passives were applied.
  effectHit->side = THit::EffectSide;
  Strike(Monster(), *effectHit, static_cast<uint32_t>(0.06 * 4294967296.0));
  EXPECT_FALSE(Created(TEnemyBattleMethod::CriticalEffect)) << "0.05 for an effect's hit";
}

TEST_F(MonsterBattleTest, ContactEffectsComeFromTheRowOrItsReaction) {
  struct Case {
    uint8_t reaction;
    uint32_t contact;
    uint8_t attackKind;
    uint8_t ailment;
    uint32_t expected;  // 0: nothing
  };
  // With contact 0 the reaction chooses the effect: 1 gives 302, 4 gives 304, 7 gives 306 and 0
  // gives none. A row's own effect 99 comes before the reaction's, but ailment 7 replaces it with
  // 576 and ailment 10 with 580. Attack kind 1 keeps ailment 7 from doing so, and 99 stays.
  for (const Case& c : {Case{1, 0, 0, 0, 302}, Case{4, 0, 0, 0, 304}, Case{7, 0, 0, 0, 306}, Case{0, 0, 0, 0, 0},
                        Case{1, 99, 0, 7, 576}, Case{1, 99, 1, 10, 580}, Case{1, 99, 1, 7, 99}}) {
    GetEventManager()->ClearCreatedEffects();
    THitRecord& row = FileRow(static_cast<uint32_t>(rows.size() + 1), c.reaction);
    row.contactEffect = c.contact;
    row.attackKind = c.attackKind;
    row.ailmentKind = c.ailment;
    smart_ptr<THit> hit = HeroHit(row);
    // The first two draws go to the damage and the rest are failing spares for further rolls. The
    // ailment's contact effect is thus expected without a successful roll.
    random.Queue({Fails, 0, Fails, Fails, Fails, Fails});
    MethodOf(Monster()).ReceiveHit(hit.get());
    if (c.expected == 0) {
      EXPECT_TRUE(GetEventManager()->GetCreatedEffects().empty()) << int(c.reaction);
    } else {
      EXPECT_TRUE(Created(c.expected)) << c.expected;
    }
  }
}

TEST_F(MonsterBattleTest, AttackKeysStartAndEndOneHitOfTheMotionsRow) {
  THitRecord row;
  // The key is built from monster, motion and attack key: 7 x 65536 + 1 x 256 + 3 = 459011.
  row.key = MonsterId * 65536 + 1 * 256 + 3;
  row.radius = 0.5f;
  row.frameSelector = 1;
  GetHitManager()->FileRecord(row);
  const CMesh8 mesh = character_test::MotionMesh({4, 4});
  TCharacter* monster = Monster(0, 0, 0, false, &mesh);
  TEnemyBattleMethod& method = MethodOf(monster);
  // 257 is 0x101, whose low 8 bits are 1, so the lookup lands on the row filed for motion 1.
  monster->GetMainMesh()->motion = 257;
  method.AddHit(3);
  ASSERT_EQ(method.hits.count(3), 1u);
  EXPECT_EQ(method.hits[3]->record->key, row.key) << "the motion's low 8 bits";
  const uint32_t first = method.hits[3]->GetSerial();
  // The same attack key acts as a switch: with its hit running, the second call ends the hit and
  // takes it out of the map.
  method.AddHit(3);
  EXPECT_EQ(method.hits.count(3), 0u);
  monster->GetMainMesh()->motion = 1;
  method.AddHit(3);
  ASSERT_EQ(method.hits.count(3), 1u);
  EXPECT_EQ(method.hits[3]->record->key, row.key);
  // The third call starts a new hit and does not revive the ended one. Both use the same row, so
  // only the serial tells them apart.
  EXPECT_NE(method.hits[3]->GetSerial(), first);
}

// A monster that shares another's motions without rows of its own once froze
// the field: the failed look-up ended every frame at the monster's update.
TEST_F(MonsterBattleTest, AnAttackKeyWithoutItsRowMakesNoHitAndIsLoggedOnce) {
  const CMesh8 mesh = character_test::MotionMesh({4, 4});
  TCharacter* monster = Monster(0, 0, 0, false, &mesh);
  TEnemyBattleMethod& method = MethodOf(monster);
  monster->GetMainMesh()->motion = 1;
  const size_t liveBefore = GetHitManager()->GetLiveHits().size();
  const vorn_test::LogWatch log;
  // Key 7 on motion 1 asks for row 7 x 65536 + 256 + 7 = 459015, which is not filed. The call must
  // neither throw nor leave an empty entry in the map or a live hit behind.
  for (int attack = 0; attack < 3; ++attack) ASSERT_NO_THROW(method.AddHit(7));
  EXPECT_EQ(method.hits.count(7), 0u);
  EXPECT_EQ(GetHitManager()->GetLiveHits().size(), liveBefore);
  const std::string row = "no row " + std::to_string(MonsterId * 65536 + 1 * 256 + 7);
  const std::string added = log.Added();
  ASSERT_NE(added.find(row), std::string::npos) << added;
  // The first and the last match are at the same place only if the message occurs once.
  EXPECT_EQ(added.find(row), added.rfind(row)) << "logged once";

  // Once a field: the hit manager cleared for the next one tells it again.
  GetHitManager()->Clear();
  // A new watch, started after the clear, so the message logged before it is not counted again.
  const vorn_test::LogWatch next;
  for (int attack = 0; attack < 3; ++attack) ASSERT_NO_THROW(method.AddHit(7));
  const std::string again = next.Added();
  ASSERT_NE(again.find(row), std::string::npos) << again;
  EXPECT_EQ(again.find(row), again.rfind(row)) << "logged once again";
}

TEST_F(MonsterBattleTest, TheLastHitPointsEndInDeathUnlessTheKindOrTrainingKeepsIt) {
  THitRecord& row = FileRow(1, 1);
  for (const auto& [monsterClass, training, dies] :
       {std::tuple{0, 0, true}, std::tuple{1, 0, false}, std::tuple{0, 1, false}}) {
    // Both settings are written on each pass. Otherwise class 1 of the second case would remain in
    // the third, and training alone would not be what keeps the monster.
    data->MonsterClass = static_cast<uint8_t>(monsterClass);
    TrainingFlag = static_cast<uint8_t>(training);
    TCharacter* monster = Monster();
    StatusOf(monster).Hp = 1;
    smart_ptr<THit> hit = HeroHit(row);
    Strike(monster, *hit);
    // The damage stops at 0 hit points and does not go below. In all three cases the monster can
    // no longer be hit, also where no death state follows.
    EXPECT_EQ(StatusOf(monster).Hp, 0);
    EXPECT_EQ(StateOf<TEnemyDeathState>(monster) != nullptr, dies) << monsterClass << training;
    EXPECT_TRUE(MethodOf(monster).IsNoHit());
  }
}

TEST_F(MonsterBattleTest, ReactionSevenTakesHoldOnceUntilTheDisplayFlushes) {
  THitRecord& row = FileRow(1, 7);
  TCharacter* monster = Monster();
  smart_ptr<THit> hit = HeroHit(row);
  Strike(monster, *hit);
  ASSERT_NE(StateOf<TEnemyDamageState>(monster), nullptr);
  EXPECT_EQ(StateOf<TEnemyDamageState>(monster)->GetReaction(), 7);
  // Back to a pose, so that the state seen after the next strike was made by that strike.
  monster->ChangeState(smart_ptr<TCharState>(new TPoseState(monster, 0, 0, 0, false)));
  Strike(monster, *HeroHit(row));
  // The second hit of the same row is played as reaction 3, since 7 has already taken hold. Only
  // flushing the damage display, not the change of state, makes 7 possible again.
  EXPECT_EQ(StateOf<TEnemyDamageState>(monster)->GetReaction(), 3);
  StatusOf(monster).FlushDamageDisplay(0);
  monster->ChangeState(smart_ptr<TCharState>(new TPoseState(monster, 0, 0, 0, false)));
  Strike(monster, *HeroHit(row));
  EXPECT_EQ(StateOf<TEnemyDamageState>(monster)->GetReaction(), 7);
}

TEST_F(MonsterBattleTest, AMonsterThatDoesNotFlinchThinksAtOnceWhenIdleAndAttacksOnOtherwise) {
  data->NoFlinch = 1;
  THitRecord& row = FileRow(1, 3);
  // The pose reports being disengaged, which makes this monster idle. The one below has action
  // kind 1 and is not disengaged, so it counts as attacking and must still be in its pose after
  // the hit.
  TCharacter* idle = Monster(0, 0, 0, true);
  Strike(idle, *HeroHit(row));
  EXPECT_EQ(dynamic_cast<TPoseState*>(idle->GetState().get()), nullptr) << "a new state at once";
  TCharacter* attacking = Monster(0, 0, 1, false);
  Strike(attacking, *HeroHit(row));
  EXPECT_NE(dynamic_cast<TPoseState*>(attacking->GetState().get()), nullptr);
}

TEST_F(MonsterBattleTest, AControlHitDoesNoDamageAndChangesSidesOutsideDamageMotions) {
  data->ControlChance = 5.0f;
  THitRecord& row = FileRow(1, 1);
  row.ailmentKind = 11;
  TCharacter* monster = Monster();
  smart_ptr<THit> hit = HeroHit(row);
  hit->SetExtraValue(400);
  // The two damage draws are still taken, although a control hit leaves all 1000 hit points. The
  // third draw decides the control.
  random.Queue({Fails, 0, Succeeds});
  MethodOf(monster).ReceiveHit(hit.get());
  EXPECT_EQ(StatusOf(monster).Hp, 1000);
  EXPECT_EQ(StatusOf(monster).ControlRequest, 1);
  EXPECT_EQ(StatusOf(monster).TargetId, hero->GetId()) << "the attention still";
  // Control comes in two steps. The hit only leaves a request in the status; BeginFrame then turns
  // it into the side change state, passes on the hit's extra value 400 and clears the request.
  MethodOf(monster).BeginFrame();
  ASSERT_NE(StateOf<TEnemySideChangeState>(monster), nullptr);
  EXPECT_EQ(StateOf<TEnemySideChangeState>(monster)->GetControlValue(), 400u);
  EXPECT_EQ(StatusOf(monster).ControlRequest, 0);

  TCharacter* other = Monster();
  smart_ptr<THit> failed = HeroHit(row);
  random.Queue({Fails, 0, Fails});
  MethodOf(other).ReceiveHit(failed.get());
  EXPECT_EQ(StatusOf(other).ControlRequest, 0);
}

TEST_F(MonsterBattleTest, TheStatesReactionChoosesTheDamageStateAndTheMonsterTurnsToTheHero) {
  GetFieldManager()->AddCharacter(hero.get());  // the attacker on the field
  // The damage states 8, 9 and 10 play as 5, 3 and 4; the force tells which
  // of the row's three was taken: plain 1, heavy 2, down 3.
  const struct {
    uint8_t held;  // the hit reaction of the state the monster is in
    uint8_t row;   // the row's reaction kind
    uint8_t damage;
    // A light hit of kind 1 takes over the held reaction, so held 4 plays 4. Row kinds 5 and 6
    // keep their own number and use the heavy force. Held 5 gives the down force, except against
    // kind 6, which stays heavy.
    float force;
  } cases[] = {{2, 1, 1, 1}, {2, 6, 6, 2}, {3, 1, 3, 1}, {3, 5, 5, 2}, {4, 1, 4, 1},
               {4, 6, 6, 2}, {5, 1, 5, 3}, {5, 5, 5, 3}, {5, 6, 6, 2}};
  uint32_t key = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "h " << int(c.held) << " k " << int(c.row));
    TCharacter* monster = Monster(c.held);
    // Facing sideways at first makes the turn visible. The monster stands at z = 2 and the hero at
    // the origin, so facing him is (0, 0, -1), reached within the strike itself with no frame run.
    monster->GetControl().SetDirection(D3DXVECTOR3(1, 0, 0));
    THitRecord& row = FileRow(key++, c.row);
    row.reactionForce = 1;
    row.heavyReactionForce = 2;
    row.downReactionForce = 3;
    Strike(monster, *HeroHit(row));
    ASSERT_NE(StateOf<TEnemyDamageState>(monster), nullptr);
    EXPECT_EQ(StateOf<TEnemyDamageState>(monster)->GetReaction(), c.damage);
    EXPECT_EQ(StateOf<TEnemyDamageState>(monster)->GetForce(), c.force);
    const D3DXVECTOR3 facing = monster->GetDirection();
    EXPECT_NEAR(facing.z, -1.0f, 1e-5f) << "toward the hero at the origin";
    EXPECT_NEAR(facing.x, 0.0f, 1e-5f);
  }
}

TEST_F(MonsterBattleTest, AGuardingStateTurnsLightHitsHeavyAndAPetrifiedOneShatters) {
  THitRecord& faint = FileRow(1, 1);
  faint.ailmentKind = 1;
  TCharacter* guarding = Monster(0, 1);
  // The faint roll fails, so what is left is the plain reaction. Guard kind 1 raises it from 1 to
  // 3.
  random.Queue({Fails, 0, Fails});
  MethodOf(guarding).ReceiveHit(HeroHit(faint).get());
  ASSERT_NE(StateOf<TEnemyDamageState>(guarding), nullptr);
  EXPECT_EQ(StateOf<TEnemyDamageState>(guarding)->GetReaction(), 3);

  THitRecord& stone = FileRow(2, 1);
  stone.ailmentKind = 4;
  // Guard kind 4 stands for a petrified monster. Another petrifying hit, ailment 4, leaves its
  // state alone, while the next row, which sets no ailment, makes it shatter.
  TCharacter* petrified = Monster(1, 4);
  Strike(petrified, *HeroHit(stone));
  EXPECT_NE(dynamic_cast<TPoseState*>(petrified->GetState().get()), nullptr) << "kind 4 passes over it";
  Strike(petrified, *HeroHit(FileRow(3, 2)));
  ASSERT_NE(StateOf<TEnemyPetrifiedState>(petrified), nullptr);
  EXPECT_TRUE(StateOf<TEnemyPetrifiedState>(petrified)->IsShattering());
}

}  // namespace
}  // namespace monster_battle_test
