// The decisions of field enemies and of monsters on the hero's side: which AI
// id applies, what the one-shot Rethink flags become, and when nothing is
// drawn. Each AI id's list names the id in its parameter.
#include <gtest/gtest.h>

#include "Enemy/EnemyAiDecisions.h"
#include "Field/TFieldManager.h"
#include "enemy_ai_fixture.h"

namespace enemy_ai_test {
namespace {

using vornSDK::Common::CRandomScript;

class EnemyDecisionTest : public EnemyAiTest {
 protected:
  void SetUp() override {
    EnemyAiTest::SetUp();
    // Sub-key 2 serves the band the enemies here stand in, and 0 the blocked view. Bands 1 and 3
    // stay without a list, and two of the tests rely on that.
    LoadNamingLists(2);
    LoadNamingLists(0);
  }
  // The AI id the enemy's decision drew from (band 2 unless the view is
  // blocked).
  uint32_t Decide(TCharacter* enemy) {
    EnemyAiAction action;
    ChooseEnemyAiAction(action, StatusOf(enemy), enemy->GetId());
    // Checks the code before the parameter is used: an action that came from no list, such as
    // ENEMY_FIRST with 1, carries a number that is not an AI id.
    EXPECT_EQ(action.code, ENEMY_TURN);
    return action.param;
  }
};

TEST_F(EnemyDecisionTest, WithoutATargetTheEnemyFindsAndNothingIsDrawn) {
  TCharacter* enemy = Enemy();
  // Set beforehand so that the last check can show that a decision without a target leaves the
  // flag alone.
  StatusOf(enemy).Rethink = 1;
  CRandomScript script;
  EnemyAiAction action;
  ChooseEnemyAiAction(action, StatusOf(enemy), enemy->GetId());
  EXPECT_EQ(action, (EnemyAiAction{ENEMY_FIND, 0}));
  EXPECT_EQ(script.DrawCount(), 0u);
  EXPECT_EQ(StatusOf(enemy).Rethink, 1);
}

TEST_F(EnemyDecisionTest, ABlockedViewDrawsSubKeyZeroAndKeepsRethink) {
  TCharacter* target = Target();
  // The enemy stands in band 3, which has no list. Only a lookup under sub-key 0 can give the
  // ENEMY_TURN that Decide expects.
  TCharacter* enemy = Enemy(0, target, 3);
  Chasers(target, {enemy});
  StatusOf(enemy).ViewBlocked = 1;
  StatusOf(enemy).Rethink = 1;
  EXPECT_EQ(Decide(enemy), AiViewBlocked);
  EXPECT_EQ(StatusOf(enemy).Rethink, 1);
}

TEST_F(EnemyDecisionTest, TheOnlyChaserIsTheLastOne) {
  TCharacter* target = Target(0);
  TCharacter* enemy = Enemy(0, target, 2);
  Chasers(target, {enemy});
  // The flag outranks the target's state for one decision and is cleared by it. The decisions
  // after that follow the target: action kind 1 gives AiTargetAttacking and kind 2 the default.
  StatusOf(enemy).Rethink = 1;
  EXPECT_EQ(Decide(enemy), AiAfterDamage);
  EXPECT_EQ(StatusOf(enemy).Rethink, 0);
  target->ChangeState(smart_ptr<TCharState>(new TKindState(target, 1)));
  EXPECT_EQ(Decide(enemy), AiTargetAttacking);
  target->ChangeState(smart_ptr<TCharState>(new TKindState(target, 2)));
  EXPECT_EQ(Decide(enemy), AiDefault);
}

TEST_F(EnemyDecisionTest, OtherChasersFollowWhatTheLastChaserDoes) {
  TCharacter* target = Target();
  TCharacter* first = Enemy(0, target, 2);
  TCharacter* middle = Enemy(0, target, 2);
  TCharacter* last = Enemy(0, target, 2);
  Chasers(target, {first, middle, last});
  struct Case {
    // The action kind reported by the last chaser, which the others read as their partner: 3 is
    // down, 2 hurt, 1 attacking and 4 idle. Kinds 3 and 2 give the first chaser another id than
    // the middle one; kinds 1 and 4 treat both alike.
    uint8_t lastKind;
    uint32_t first;
    uint32_t middle;
  };
  for (const Case& c : {Case{3, AiFirstChaserPartnerDown, AiOtherChaserPartnerDown},
                        Case{2, AiFirstChaserPartnerHurt, AiOtherChaserPartnerHurt},
                        Case{1, AiPartnerAttacking, AiPartnerAttacking}, Case{4, AiPartnerIdle, AiPartnerIdle}}) {
    last->ChangeState(smart_ptr<TCharState>(new TKindState(last, c.lastKind)));
    // Both flags are set again in each round because decisions clear them. The middle chaser has
    // to decide before the first one: with kind 3 the first chaser's decision clears the flag of
    // the last, and the check between the two calls would then fail.
    StatusOf(last).Rethink = 1;
    StatusOf(middle).Rethink = 1;
    EXPECT_EQ(Decide(middle), c.middle) << int(c.lastKind);
    EXPECT_EQ(StatusOf(middle).Rethink, 0);
    EXPECT_EQ(StatusOf(last).Rethink, 1) << "only the first chaser's partner-down clears it";
    EXPECT_EQ(Decide(first), c.first) << int(c.lastKind);
    EXPECT_EQ(StatusOf(last).Rethink, c.lastKind == 3 ? 0 : 1) << int(c.lastKind);
  }
}

TEST_F(EnemyDecisionTest, ALastChaserOffTheMapOrNoChasersAtAllGiveTheDefault) {
  TCharacter* target = Target();
  TCharacter* enemy = Enemy(0, target, 2);
  EXPECT_EQ(Decide(enemy), AiDefault) << "empty chaser list";
  EXPECT_TRUE(GetFieldManager()->GetChasers()->empty()) << "nothing is filed by the decision";
  Chasers(target, {enemy});
  // No character has the id 9999. Filed after the enemy, it becomes the last chaser, and as it
  // cannot be found there is no partner state to read.
  GetFieldManager()->AddChaser(target->GetId(), 9999, 0);
  EXPECT_EQ(Decide(enemy), AiDefault);
}

TEST_F(EnemyDecisionTest, MonstersOnTheHerosSideUseTheDefaultOfTheirBand) {
  TCharacter* ally = Ally();
  CRandomScript script;
  EnemyAiAction action;
  GetNextEnemyAiAction(action, AllyStatusOf(ally));
  EXPECT_EQ(action, (EnemyAiAction{ENEMY_FIND, 0}));
  EXPECT_EQ(script.DrawCount(), 0u);
  AllyStatusOf(ally).TargetFound = 1;
  AllyStatusOf(ally).DistanceBand = 2;
  GetNextEnemyAiAction(action, AllyStatusOf(ally));
  EXPECT_EQ(action, (EnemyAiAction{ENEMY_TURN, AiDefault}));
  // A band without a list is not an error; the decision falls back to a fixed action.
  AllyStatusOf(ally).DistanceBand = 1;
  GetNextEnemyAiAction(action, AllyStatusOf(ally));
  EXPECT_EQ(action, (EnemyAiAction{ENEMY_FIRST, 1})) << "no list for band 1";
}

// Lists of their own under each sub-key, so that a wrong band shows.
using BandDecisionTest = EnemyAiTest;

TEST_F(BandDecisionTest, TheTargetsDistanceBandPicksTheListOfItsSubKey) {
  // Each row has equal parameter ends, so code and parameter together show which sub-key was used.
  ASSERT_TRUE(LoadAi({{AiDefault, 0, 1, "ENEMY_TURN", 10, 10},
                      {AiDefault, 1, 1, "ENEMY_FRONT", 11, 11},
                      {AiDefault, 2, 1, "ENEMY_BACK", 12, 12},
                      {AiDefault, 3, 1, "ENEMY_SIDE", 13, 13}}));
  TCharacter* target = Target();
  const EnemyAiAction expected[] = {{ENEMY_TURN, 10}, {ENEMY_FRONT, 11}, {ENEMY_BACK, 12}, {ENEMY_SIDE, 13}};
  for (uint16_t band = 0; band < 4; ++band) {
    // No chasers are filed, so each of these enemies gets AiDefault and only the band changes the
    // outcome.
    TCharacter* enemy = Enemy(0, target, band);
    EnemyAiAction action;
    ChooseEnemyAiAction(action, StatusOf(enemy), enemy->GetId());
    EXPECT_EQ(action, expected[band]) << "band " << band;
  }
}

}  // namespace
}  // namespace enemy_ai_test
