// A monster on the hero's side in action: moves that play their repetitions,
// try one attack and turn once, marked moves that never attack, the first
// move's attack from the start, the dash's loops and last choice, the guard's
// counter-attack, and the summoned and won-over entrances.
#include <gtest/gtest.h>

#include <algorithm>

#include "Common/vornRandom.h"
#include "Enemy/AllyStates.h"
#include "Enemy/EnemyAiAction.h"
#include "Enemy/TEnemyAiTable.h"
#include "Enemy/TEnemyAttackAiTable.h"
#include "Event/TEventManager.h"
#include "formats/enemy_ai_table_writer.h"
#include "monster_kit.h"
#include "support/memory_stream.h"

namespace monster_states_test {
namespace {

using vornSDK::Common::CRandomScript;

class AllyActionTest : public MonsterKit {
 protected:
  void SetUp() override {
    MonsterKit::SetUp();
    if (HasFatalFailure()) return;
    // Every think sends the ally idling or following.
    ThinkWithoutActing();
  }
  // The ally facing +z with a field enemy at the point as its target.
  void Engage(const D3DXVECTOR3& foeAt) {
    Ally();
    enemy->GetControl().SetDirection({0, 0, 1});
    ally->TargetFound = 1;
    ally->TargetId = Foe(foeAt)->GetId();
    ally->UpdateTarget(*enemy);
  }
  bool Idle() const { return StateAs<TAllyFollowState>() != nullptr || StateAs<TAllyNeutralState>() != nullptr; }
};

TEST_F(AllyActionTest, APlainMovePlaysItsRepetitionsTriesOneAttackAndTurnsOnce) {
  Attacks({{13, 1, 180.0f, 0.0f, 20, 0}});  // fits, never wins its roll
  Engage({0, 0, 2});
  ASSERT_EQ(ally->DistanceBand, 1);
  CRandomScript script;
  Give(new TAllyMoveState(enemy, ENEMY_FRONT, 3));
  const std::vector<uint32_t> shown = EffectsPlayed();
  EXPECT_NE(std::find(shown.begin(), shown.end(), 251u), shown.end());
  RunUntil<TAllyFollowState>(80);
  ASSERT_GE(plays.size(), 3u);
  EXPECT_EQ(plays[0], (TPlay{"TAllyMoveState", 3, 3}));
  EXPECT_EQ(plays[1], (TPlay{"TAllyMoveState", 0, 1})) << "the follow-up turn";
  EXPECT_TRUE(Idle());
  EXPECT_EQ(script.DrawCount("TEnemyAttackAiTable.cpp"), 1u) << "one try, from AttackAi3";
}

TEST_F(AllyActionTest, AMarkedMoveShowsNoEffectNeverAttacksAndThinksAtItsEnd) {
  Attacks({{11, 1, 180.0f, 10.0f, 20, 0}, {13, 1, 180.0f, 10.0f, 20, 0}});
  Engage({0, 0, 2});
  GetEventManager()->ClearPlayedEffects();
  Give(new TAllyMoveState(enemy, ENEMY_FRONT_M, 0));
  EXPECT_TRUE(EffectsPlayed().empty());
  RunUntil<TAllyFollowState>(30);
  EXPECT_EQ(Seen().front(), (std::pair<uint32_t, uint32_t>{3, 1}));
  EXPECT_TRUE(Idle());
}

TEST_F(AllyActionTest, TheFirstMoveAttacksFromItsFirstFrameTurningWhenAsked) {
  Attacks({{14, 1, 180.0f, 10.0f, 21, 1}});
  Engage({1, 0, 2});
  Give(new TAllyMoveState(enemy, ENEMY_FIRST, 0));
  Run(1);
  ASSERT_NE(StateAs<TAllyAttackState>(), nullptr);
  EXPECT_EQ(Motion(), 21u);
  EXPECT_EQ(StateAs<TAllyAttackState>()->GetActionKind(), 1);
  const D3DXVECTOR3 facing = enemy->GetDirection();
  EXPECT_NEAR(D3DXVec3Dot(&ally->TargetDirection, &facing), 1.0f, 1e-3f) << "faces its target";
}

TEST_F(AllyActionTest, ADashRunsItsLoopsThenMakesALastChoice) {
  Attacks({{15, 0, 180.0f, 10.0f, 21, 0}});  // band 0 only
  Engage({0, 0, 10});
  Give(new TAllyDashState(enemy, 3));
  EXPECT_EQ(RunUntil<TAllyFollowState>(60), 28) << "three loops of nine steps, then the last choice";
  // The third play of motion 2 is the looped frame in which the dash decides.
  EXPECT_EQ(Seen(), (Sequence{{1, 1}, {2, 3}, {0, 1}}));
  EXPECT_TRUE(Idle());

  Engage({0, 0, 1.5f});
  ASSERT_EQ(ally->DistanceBand, 0);
  Give(new TAllyDashState(enemy, 0));
  Run(1);
  EXPECT_NE(StateAs<TAllyAttackState>(), nullptr) << "parameter 0 decides at once";
}

TEST_F(AllyActionTest, TheGuardCountersWhenGrantedAndThinksOtherwise) {
  Attacks({{14, 1, 180.0f, 10.0f, 22, 0}});
  Engage({0, 0, 2});
  Give(new TAllyGuardState(enemy));
  EXPECT_EQ(Motion(), 25u);
  RunUntil<TAllyAttackState>(20);
  EXPECT_EQ(Seen(), (Sequence{{25, 1}, {22, 1}}));

  Engage({0, 0, 2});
  ally->TargetFound = 0;
  Give(new TAllyGuardState(enemy));
  RunUntil<TAllyFollowState>(20);
  EXPECT_TRUE(Idle());
}

TEST_F(AllyActionTest, ASummonedMonsterShowsAtCountFortyAndAWonOverOneBlinksTenFrames) {
  Ally();
  GetEventManager()->ClearPlayedEffects();
  Give(new TAllySummonState(enemy));
  EXPECT_EQ(EffectsPlayed(), std::vector<uint32_t>{570});
  EXPECT_EQ(enemy->GetBattleMethod().noHitCountdown, 90);
  EXPECT_EQ(enemy->GetBattleMethod().noHitEffectFlag, 0);
  EXPECT_EQ(enemy->GetBodyRank(), TCharacter::RankNone);
  Run(49);
  EXPECT_EQ(enemy->GetBodyRank(), TCharacter::RankNone) << "hidden and passing through";
  Run(1);
  EXPECT_EQ(enemy->GetBodyRank(), TCharacter::RankFieldMonster) << "shown in the 50th frame";
  Run(39);
  EXPECT_NE(StateAs<TAllySummonState>(), nullptr);
  EXPECT_TRUE(enemy->GetBattleMethod().IsNoHit());
  Run(1);
  EXPECT_TRUE(Idle());
  EXPECT_FALSE(enemy->GetBattleMethod().IsNoHit());
  EXPECT_EQ(enemy->GetBodyRank(), TCharacter::RankCharacter);

  Ally();
  Give(new TAllyAppearState(enemy));
  EXPECT_EQ(enemy->GetBattleMethod().noHitCountdown, 10);
  EXPECT_EQ(enemy->GetBattleMethod().noHitEffectFlag, 1);
  EXPECT_EQ(RunUntil<TAllyFollowState>(20), 10);
}

}  // namespace
}  // namespace monster_states_test
