// A field enemy's actions toward its target: moves that turn into back steps
// when the target is behind, side steps that follow the target across, the
// attack check after the last repetition, the dash's attack choice, chasers
// that pass through each other and attacks whose hits end when they are left.
#include <gtest/gtest.h>

#include <cmath>

#include "Common/vornRandom.h"
#include "Enemy/EnemyActionStates.h"
#include "Enemy/EnemyAiAction.h"
#include "Enemy/TEnemyAiTable.h"
#include "Enemy/TEnemyAttackAiTable.h"
#include "Enemy/TEnemyNeutralState.h"
#include "Hit/THit.h"
#include "formats/enemy_ai_table_writer.h"
#include "monster_kit.h"
#include "support/memory_stream.h"

namespace monster_states_test {
namespace {

using vornSDK::Common::CRandomScript;

class ActionStateTest : public MonsterKit {
 protected:
  void SetUp() override {
    MonsterKit::SetUp();
    if (HasFatalFailure()) return;
    // Every think waits a loop in the neutral state.
    ThinkWithoutActing();
  }
  // The enemy facing +z with the hero in view at the place given, as its target.
  void Engage(const D3DXVECTOR3& heroAt) {
    Enemy();
    enemy->GetControl().SetDirection({0, 0, 1});
    PlaceHero(heroAt);
    status->TargetFound = 1;
    status->TargetId = hero->GetId();
    status->UpdateTarget(*enemy, 0);
  }
};

TEST_F(ActionStateTest, AStepTowardATargetBehindBecomesABackStep) {
  for (const auto [code, back] : {std::pair{ENEMY_SIDE, ENEMY_BACK}, std::pair{ENEMY_SIDE_M, ENEMY_BACK_M}}) {
    Engage({-3.46f, 0, -2.0f});  // 120 degrees to one side
    ASSERT_GT(std::abs(status->TargetAngle), 110.0f);
    Give(new TEnemyMoveState(enemy, code, 3));
    auto* move = StateAs<TEnemyMoveState>();
    EXPECT_EQ(move->GetCode(), back);
    EXPECT_EQ(Motion(), 4u);
    EXPECT_EQ(move->GetAttackCheck(), 0);
  }
}

TEST_F(ActionStateTest, AMonsterThatNeverFlinchesTurnsSlowlyOnlyInItsTurnsAndPlainFronts) {
  kind->NoFlinch = 1;
  const struct {
    uint32_t code;
    float rate;
  } cases[] = {{ENEMY_TURN, 8.0f},  {ENEMY_TURN_M, 8.0f}, {ENEMY_FRONT, 8.0f}, {ENEMY_FRONT_M, 2.0f},
               {ENEMY_FIRST, 2.0f}, {ENEMY_BACK, 2.0f},   {ENEMY_SIDE, 2.0f}};
  for (const auto& c : cases) {
    Engage({3, 0, 0});  // 90 degrees to one side
    Give(new TEnemyMoveState(enemy, c.code, 3));
    Step();
    const D3DXVECTOR3 facing = enemy->GetDirection();
    const float turned = std::abs(std::atan2(facing.x, facing.z)) * 180.0f / 3.14159265f;
    EXPECT_NEAR(turned, 90.0f / (c.rate * 8.0f), 0.05f) << std::hex << c.code;
  }
}

TEST_F(ActionStateTest, ASideStepFollowsTheTargetAcrossWithoutRestarting) {
  Engage({2, 0, 2});
  const uint32_t right = status->TargetAngle >= 0.0f ? 5 : 6;
  Give(new TEnemyMoveState(enemy, ENEMY_SIDE_M, 1));
  EXPECT_EQ(Motion(), right);
  Run(4);
  PlaceHero({-2, 0, 2});
  const uint32_t frame = Frame();
  Run(1);
  EXPECT_EQ(Motion(), right == 5 ? 6u : 5u);
  EXPECT_EQ(Frame(), frame + 1) << "the step goes on";
}

TEST_F(ActionStateTest, APlainMoveChecksOnceFromItsAiAfterTheLastRepetition) {
  Attacks({{12, 1, 180.0f, 0.0f, 20, 0}});  // fits band and angle, never wins its roll
  Engage({0, 0, 2});
  ASSERT_EQ(status->DistanceBand, 1);
  CRandomScript script;
  Give(new TEnemyMoveState(enemy, ENEMY_FRONT, 2));
  // Two plays of a ten-frame motion take 18 frames.
  Run(18);
  EXPECT_EQ(script.DrawCount("TEnemyAttackAiTable.cpp"), 0u) << "no check before the second play ends";
  Run(1);
  EXPECT_EQ(script.DrawCount("TEnemyAttackAiTable.cpp"), 1u);
  EXPECT_EQ(StateAs<TEnemyMoveState>()->GetAttackCheck(), 0) << "the lost roll ends the checks";
  Run(1);
  EXPECT_EQ(script.DrawCount("TEnemyAttackAiTable.cpp"), 1u);
}

TEST_F(ActionStateTest, ADashWithoutLoopsChoosesAtOnce) {
  Attacks({{15, 1, 180.0f, 10.0f, 21, 0}});
  Engage({0, 0, 2});
  Give(new TEnemyDashState(enemy, 0));
  Run(1);
  ASSERT_NE(StateAs<TEnemyAttackState>(), nullptr);
  EXPECT_EQ(Motion(), 21u);

  ClearEnemyAttackAiTable();
  Attacks({{15, 3, 180.0f, 10.0f, 21, 0}});
  Engage({0, 0, 2});
  Give(new TEnemyDashState(enemy, 0));
  Run(1);
  EXPECT_NE(StateAs<TEnemyNeutralState>(), nullptr) << "no attack: it thinks";
}

TEST_F(ActionStateTest, ChasersPassThroughEachOtherUntilTheChaseEnds) {
  Engage({0, 0, 2});
  Give(new TEnemyChaseState(enemy, 5, 1));
  EXPECT_EQ(enemy->GetBodyRank(), 4);
  EXPECT_EQ(Motion(), 1u);
  Run(1);
  EXPECT_NE(StateAs<TEnemyNeutralState>(), nullptr) << "the target is in view";
  EXPECT_EQ(enemy->GetBodyRank(), TCharacter::RankCharacter);
}

TEST_F(ActionStateTest, LeavingAnAttackEarlyEndsItsHits) {
  Engage({0, 0, 2});
  Give(new TEnemyAttackState(enemy, 20));
  EXPECT_EQ(enemy->GetState()->GetActionKind(), 1);
  smart_ptr<THit> hit(new THit());
  Method().hits[1] = hit;
  Method().noHitCountdown = 5;
  Give(new TEnemyNeutralState(enemy, 1));
  EXPECT_TRUE(hit->IsFinished());
  EXPECT_TRUE(Method().hits.empty());
  EXPECT_EQ(Method().noHitCountdown, 0);
}

}  // namespace
}  // namespace monster_states_test
