// The ailments of hit rows on field enemies: the timed damages, the
// hit-point cut, the drain, the steal of the thief class and what training
// leaves out.
#include <gtest/gtest.h>

#include "Enemy/EnemyAilmentStates.h"
#include "Enemy/EnemyLeaveStates.h"
#include "Enemy/EnemyReactionStates.h"
#include "Field/TBattleEffectObject.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Status/TClassRecord.h"
#include "Status/TStatusManager.h"
#include "monster_battle_fixture.h"
#include "support/log_in_temp_dir.h"

namespace monster_battle_test {
namespace {

using hero_test::Fails;
using hero_test::Succeeds;

class AilmentTest : public MonsterBattleTest {
 protected:
  // A row of the ailment kind, reaction 0 so that no reaction state starts.
  THitRecord& AilmentRow(uint8_t kind, uint32_t key = 1) {
    THitRecord& row = FileRow(key, 0);
    row.ailmentKind = kind;
    row.ailmentChance = 1.0f;
    return row;
  }
  // Strikes with a harmless draw for the rate and the ailment roll given.
  void StrikeWith(TCharacter* monster, THit& hit, uint32_t roll) {
    // ReceiveHit draws in a fixed order, two for the damage and then one for the ailment, so the
    // roll has to be queued third. Queued earlier it would be spent on the damage rate.
    random.Queue({Fails, 0, roll});
    MethodOf(monster).ReceiveHit(&hit);
  }
};

// At level 10 kind 5 runs 300 frames with a tick every 30, and kind 2 runs 600 frames with a tick
// every 60, so both tick ten times. That leaves 1000 - 10 x 6 = 940 and 1000 - 10 x 12 = 880 hit
// points.
TEST_F(AilmentTest, TimedDamageTicksTenTimesWithItsLevelsDamage) {
  for (const auto& [kind, frames, tick, damage] :
       {std::tuple{5, 300, 30, 6}, std::tuple{2, 600, 60, 12}}) {
    TCharacter* monster = Monster();
    smart_ptr<THit> hit = HeroHit(AilmentRow(static_cast<uint8_t>(kind)), 10);
    // Without base power the strike itself takes nothing, so the hit points checked at the end
    // count the ticks alone.
    hit->basePower = 0;
    StrikeWith(monster, *hit, Succeeds);
    // The row's reaction 0 flinched it once already.
    monster->ChangeState(smart_ptr<TCharState>(new TPoseState(monster, 0, 0, 0, false)));
    TEnemyBattleMethod& method = MethodOf(monster);
    EXPECT_EQ(kind == 5 ? method.kind5Timer : method.kind2Timer, frames);
    int flinches = 0;
    for (int frame = 0; frame < frames; ++frame) {
      method.UpdateAilments();
      // A flinch shows as the damage state. Posing the monster again keeps one lasting state from
      // being counted on every later frame, and lets the next flinch be seen.
      if (StateOf<TEnemyDamageState>(monster) != nullptr) {
        ++flinches;
        monster->ChangeState(smart_ptr<TCharState>(new TPoseState(monster, 0, 0, 0, false)));
      }
    }
    EXPECT_EQ(StatusOf(monster).Hp, 1000 - 10 * damage) << kind;
    EXPECT_EQ(flinches, kind == 2 ? 10 : 0) << kind;
  }
}

TEST_F(AilmentTest, ATimedAilmentOnAModelWithoutItsMarkPartStillCountsDownAndSaysSoOnce) {
  data->MarkerPart = 99;
  TCharacter* monster = Monster();
  TEnemyBattleMethod& method = MethodOf(monster);
  // Timer and damage are set by hand, so no hit or roll is involved and only the countdown is
  // tested. 300 frames still mean ten ticks of 6.
  method.kind5Timer = 300;
  method.kind5Damage = 6;
  const vorn_test::LogWatch log;
  for (int frame = 0; frame < 300; ++frame) ASSERT_NO_THROW(method.UpdateAilments()) << frame;
  EXPECT_EQ(method.kind5Timer, 0);
  EXPECT_EQ(StatusOf(monster).Hp, 1000 - 10 * 6);
  const std::string added = log.Added();
  const size_t first = added.find("no part 99");
  ASSERT_NE(first, std::string::npos) << added;
  // The second search starts one character past the first match, so it finds any repeat of the
  // message within the 300 frames.
  EXPECT_EQ(added.find("no part 99", first + 1), std::string::npos) << "once: " << added;
}

TEST_F(AilmentTest, AKindTheMonsterIsClosedToNeverRollsNorTakesHold) {
  for (const uint8_t kind : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(int(kind));
    // Reopens what the pass before closed, so that exactly one kind is shut. The table is indexed
    // by kind minus one: kind 5 is entry 4.
    for (uint8_t& open : data->AddedEffectOpen) open = 1;
    data->AddedEffectOpen[kind - 1] = 0;
    TCharacter* monster = Monster();
    smart_ptr<THit> hit = HeroHit(AilmentRow(kind, kind), 10);
    hit->basePower = 0;
    random.ClearDraws();
    StrikeWith(monster, *hit, Succeeds);
    // A succeeding roll is queued, yet it must not be drawn: the closed entry stops the ailment
    // before the roll. Kinds 2 and 5 would show in the timers, the other three in one of the
    // states below.
    EXPECT_EQ(random.DrawCount("RollAilment"), 0u);
    EXPECT_EQ(MethodOf(monster).kind5Timer + MethodOf(monster).kind2Timer, 0);
    EXPECT_EQ(StateOf<TEnemyFaintState>(monster), nullptr);
    EXPECT_EQ(StateOf<TEnemyFrozenState>(monster), nullptr);
    EXPECT_EQ(StateOf<TEnemyPetrifiedState>(monster), nullptr);
  }
}

// The row's key picks the size of the cut. From 100 hit points key 164 takes 11, a tenth and one
// more, and key 2 takes a fifth, 20. A fifth of 1 rounds down to 0, but the last point is taken
// all the same and the death state follows.
TEST_F(AilmentTest, TheCutTakesATenthOrAFifthAndTheLastPointDefeats) {
  for (const auto& [hp, key, left] : {std::tuple{1, 1u, 0}, std::tuple{100, 164u, 89}, std::tuple{100, 2u, 80}}) {
    TCharacter* monster = Monster();
    StatusOf(monster).Hp = hp;
    smart_ptr<THit> hit = HeroHit(AilmentRow(8, key));
    hit->basePower = 0;
    StrikeWith(monster, *hit, Succeeds);
    EXPECT_EQ(StatusOf(monster).Hp, left) << key;
    EXPECT_EQ(StateOf<TEnemyDeathState>(monster) != nullptr, left == 0) << key;
  }
}

TEST_F(AilmentTest, ADrainSendsOneOrbOfFifteenPercentToTheAttacker) {
  TCharacter* monster = Monster();
  smart_ptr<THit> hit = HeroHit(AilmentRow(9));
  TFieldObjectManager* objects = GetFieldManager()->GetObjectManager();
  const size_t before = objects->GetFieldObjects().size();
  StrikeWith(monster, *hit, Succeeds);
  // The orb is measured against what the strike really took off. Multiplying before dividing
  // matters in whole numbers: a damage of 47 gives 705 / 100 = 7, while 15 / 100 first would give
  // 0.
  const int32_t damage = 1000 - StatusOf(monster).Hp;
  ASSERT_EQ(objects->GetFieldObjects().size(), before + 1);
  const auto* orb = dynamic_cast<TBattleEffectObject*>(objects->GetFieldObjects().back().get());
  ASSERT_NE(orb, nullptr);
  EXPECT_EQ(orb->GetAmount(), static_cast<uint32_t>(damage * 15 / 100));
  EXPECT_EQ(StatusOf(monster).Drained, 1);
}

TEST_F(AilmentTest, TrainingKeepsMostAilmentsAwayButNotTheCut) {
  TrainingFlag = 1;
  for (uint8_t kind : {2, 5, 6, 7, 9}) {
    TCharacter* monster = Monster();
    smart_ptr<THit> hit = HeroHit(AilmentRow(kind, 10 + kind));
    hit->basePower = 0;
    random.ClearDraws();
    // Only the two damage draws are queued, as training stops these kinds before their roll.
    // StrikeWith would queue a third draw that nobody takes.
    random.Queue({Fails, 0});
    MethodOf(monster).ReceiveHit(hit.get());
    EXPECT_EQ(random.DrawCount("TBattleMethodRolls.cpp"), 2u) << "no ailment roll, kind " << int(kind);
    EXPECT_EQ(MethodOf(monster).kind2Timer + MethodOf(monster).kind5Timer, 0) << int(kind);
    EXPECT_EQ(StateOf<TEnemyDeathState>(monster), nullptr) << int(kind);
    EXPECT_EQ(StatusOf(monster).Drained, 0) << int(kind);
  }
  TCharacter* monster = Monster();
  // Still in training, the cut of kind 8 goes through: a fifth of 100 leaves 80.
  StatusOf(monster).Hp = 100;
  smart_ptr<THit> hit = HeroHit(AilmentRow(8, 30));
  hit->basePower = 0;
  StrikeWith(monster, *hit, Succeeds);
  EXPECT_EQ(StatusOf(monster).Hp, 80);
}

TEST_F(AilmentTest, DamageTakesTwoDrawsAndAnAilmentOne) {
  TCharacter* monster = Monster();
  smart_ptr<THit> hit = HeroHit(AilmentRow(5));
  random.ClearDraws();
  // A roll that fails has still used its draw, so the count is three here, against two where a
  // kind is kept out before rolling.
  StrikeWith(monster, *hit, Fails);
  EXPECT_EQ(random.DrawCount("TBattleMethodRolls.cpp"), 3u) << "two for the damage rate, one for the ailment";
}

TEST_F(AilmentTest, AThiefsStealWithAFullPocketIsAnnouncedAndTheItemLost) {
  Status().ChangeClass(0x80);
  TClassRecord& thief = Status().GetCurrentClass();
  thief.skillFactor = 1.0f;
  thief.skillGrowth = 0.0f;
  data->DropItem[0] = 1001;
  data->DropChance[0] = 10.0f;
  TItemRecord herb;
  herb.itemId = 1001;
  herb.kind = TItem::KindPlain;
  herb.name = "薬草";
  GetItemManager()->FileRecord(herb);
  // Eight herbs fill the general pocket.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(GetItemManager()->AddToBag(GetItemManager()->CreateItem(1001)));
  const uint32_t herbsBefore = GetItemManager()->CountItems(TItem::KindPlain, TItemManager::ListBag);
  TCharacter* monster = Monster();
  smart_ptr<THit> hit = HeroHit(AilmentRow(10));
  StrikeWith(monster, *hit, Succeeds);
  EXPECT_EQ(StatusOf(monster).Stolen, 1);
  // The last two notices are read from the end, so earlier ones do not matter. The theft is
  // announced first, then the full pocket. Stolen is set to 1 even though the herb never reaches
  // the bag.
  const std::vector<std::string> notices = Notices();
  ASSERT_GE(notices.size(), 2u);
  EXPECT_EQ(notices[notices.size() - 2], "薬草を盗んだ");
  EXPECT_EQ(notices.back(), "所持品がいっぱいだった");
  EXPECT_EQ(GetItemManager()->CountItems(TItem::KindPlain, TItemManager::ListBag), herbsBefore) << "the stolen herb is lost";
}

TEST_F(AilmentTest, InstantDefeatSparesTheUndyingKindAndAFellNoFlinchMonsterThinksNoMore) {
  // Monster class 1 is spared by kinds 6 and 7 before any roll, hence two draws and not three.
  data->MonsterClass = 1;
  for (uint8_t kind : {6, 7}) {
    TCharacter* monster = Monster();
    smart_ptr<THit> hit = HeroHit(AilmentRow(kind, 40 + kind));
    hit->attackKind = 1;
    random.ClearDraws();
    random.Queue({Fails, 0});
    MethodOf(monster).ReceiveHit(hit.get());
    EXPECT_EQ(StateOf<TEnemyDeathState>(monster), nullptr) << int(kind);
    EXPECT_EQ(random.DrawCount("TBattleMethodRolls.cpp"), 2u) << "not even rolled, kind " << int(kind);
  }
  data->MonsterClass = 0;
  data->NoFlinch = 1;
  // An idle monster that does not flinch normally takes a new state as soon as it is hit. Here
  // that must not replace the death state. The hit points left over show that the ailment felled
  // it, not the damage.
  TCharacter* idle = Monster(0, 0, 0, true);
  smart_ptr<THit> hit = HeroHit(AilmentRow(6, 50));
  StrikeWith(idle, *hit, Succeeds);
  EXPECT_NE(StateOf<TEnemyDeathState>(idle), nullptr) << "the book counted it: it dies";
  EXPECT_GT(StatusOf(idle).Hp, 0);
}

}  // namespace
}  // namespace monster_battle_test
