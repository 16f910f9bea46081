// A field enemy's hit reactions: the flinch motions by force, launches that
// keep or lose their lift, bounces and soft landings, the rewound stagger,
// the whole knock-back to the ground and the invincibility on rising.
#include <gtest/gtest.h>

#include "Common/vornRandom.h"
#include "Enemy/EnemyReactionStates.h"
#include "Enemy/EnemySearchStates.h"
#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "monster_kit.h"

namespace monster_states_test {
namespace {

using vornSDK::Common::CRandomScript;

class ReactionStateTest : public MonsterKit {};

TEST_F(ReactionStateTest, TheForceChoosesTheFlinchMotion) {
  struct Case {
    uint8_t reaction;
    float force;
    uint32_t motion;
  };
  // The steps lie at 2.0 and 3.0 and include the bound: 1.99 stays on motion 7 while 2.0 gives 8.
  // Reaction 2 starts from motion 10 instead, and 3.5 gives 12.
  for (const Case& c : {Case{1, 1.99f, 7}, Case{1, 2.0f, 8}, Case{1, 3.0f, 9}, Case{2, 1.0f, 10}, Case{2, 3.5f, 12}}) {
    Enemy();
    Give(new TEnemyDamageState(enemy, c.reaction, c.force, 0));
    EXPECT_EQ(Motion(), c.motion) << int(c.reaction) << " " << c.force;
    EXPECT_EQ(enemy->GetState()->GetActionKind(), 2);
  }
}

TEST_F(ReactionStateTest, AFurtherLaunchLosesLiftToTheHitChain) {
  struct Case {
    uint16_t lift;
    uint16_t chain;
    uint32_t motion;
    uint32_t frame;
  };
  // The lift that remains picks the motion and where it starts: at chain 8, a lift of 7 enters
  // motion 18 one frame in, while a lift of 2 ends in motion 17.
  for (const Case& c : {Case{10, 9, 18, 0}, Case{7, 8, 18, 1}, Case{2, 8, 17, 0}}) {
    Enemy(1.0f);
    // A slight fall, in contrast to the fast rise in the last part of the test.
    enemy->GetVelocity()->y = -0.01f;
    status->HitChain = c.chain;
    Give(new TEnemyDamageState(enemy, 8, 0.1f, c.lift));
    EXPECT_EQ(Motion(), c.motion) << c.lift;
    EXPECT_EQ(Frame(), c.frame) << c.lift;
    EXPECT_EQ(enemy->GetState()->GetHitReaction(), 5);
    EXPECT_EQ(enemy->GetBodyRank(), TCharacter::RankFieldMonster);
  }
  // n = 10 - 2 = 8: an enemy already rising faster keeps its flight.
  Enemy(2.0f);
  // Motion 0 below shows that this hit starts no launch motion, though reaction 8 is still
  // reported as 5.
  enemy->GetVelocity()->y = 1.0f;
  status->HitChain = 9;
  Give(new TEnemyDamageState(enemy, 8, 0.1f, 10));
  EXPECT_FLOAT_EQ(enemy->GetVelocity()->y, 1.0f);
  EXPECT_EQ(Motion(), 0u);
  EXPECT_EQ(enemy->GetState()->GetHitReaction(), 5);
}

TEST_F(ReactionStateTest, AHardLandingBouncesAndASoftOneLies) {
  struct Case {
    float speed;
    bool bounces;
  };
  for (const Case& c : {Case{-0.2f, true}, Case{-0.1f, false}}) {
    Enemy();
    Give(new TEnemyDamageState(enemy, 5, 1.0f, 0));
    // Puts the enemy in the fall by hand, so that the single Update below is the landing frame.
    enemy->GetMainMesh()->motion = 17;
    enemy->GetVelocity()->y = c.speed;
    GetEventManager()->ClearPlayedEffects();
    // The flag is set and Update called directly because Step would work the flag out again from
    // the height, hiding whether the bounce itself cleared it.
    enemy->GetCollisionQuery()->hitFloor = 1;
    enemy->Update();
    EXPECT_EQ(EffectsPlayed(), std::vector<uint32_t>{258});
    auto* next = StateAs<TEnemyDamageState>();
    ASSERT_NE(next, nullptr);
    if (c.bounces) {
      // n = trunc(0.2 / 0.007 / 3.0) = 9
      EXPECT_EQ(next->GetLift(), 9);
      EXPECT_FLOAT_EQ(next->GetForce(), 0.8f);
      EXPECT_EQ(enemy->GetCollisionQuery()->hitFloor, 0);
    } else {
      // The sum above would give 4 for a speed of 0.1 (0.1 / 0.007 / 3.0 = 4.76), so the 0 marks a
      // soft landing and is not a matter of rounding.
      EXPECT_EQ(next->GetLift(), 0);
      EXPECT_EQ(Motion(), 19u);
    }
  }
}

TEST_F(ReactionStateTest, AFurtherHitRewindsTheStagger) {
  // From 15 the stagger goes back ten frames to 5; from 8 that would pass the start, and it ends
  // at 2.
  for (const auto [frame, rewound] : {std::pair{15u, 5u}, std::pair{8u, 2u}}) {
    // Longer than the usual 10 frames so that frame 15 exists; it must be set before Enemy builds
    // the mesh.
    lengths[13] = 20;
    Enemy();
    Give(new TEnemyDamageState(enemy, 4, 1.0f, 0));
    enemy->GetMainMesh()->SetFrame(frame);
    status->HitChain = 2;
    Give(new TEnemyDamageState(enemy, 10, 1.0f, 0));
    EXPECT_EQ(Frame(), rewound);
    EXPECT_EQ(enemy->GetState()->GetHitReaction(), 4);
  }
}

TEST_F(ReactionStateTest, AKnockBackSlidesFallsLiesAndThinks) {
  Enemy();
  CRandomScript script;
  script.Queue(3);  // hold loops 43
  Give(new TEnemyDamageState(enemy, 3, 1.0f, 0));
  const D3DXVECTOR3 start = enemy->GetPosition();
  RunUntil<TEnemyFindState>(400);
  // The indexing of plays and the call of seen.back() below need these entries.
  ASSERT_GE(plays.size(), 8u);
  EXPECT_EQ(plays[0].motion, 16u);
  const Sequence seen = Seen();
  // The 44 is the first start of motion 20 plus 43 wraps. The last pair takes its motion from the
  // trace itself, so only its single play is checked, not which motion it was.
  EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, uint32_t>>{{16, 1}, {17, 1}, {18, 1}, {17, 1}, {19, 1},
                                                               {20, 44}, {21, 1}, {seen.back().first, 1}}));
  EXPECT_EQ(plays[5].state, "TEnemyDownState");
  EXPECT_NE(StateAs<TEnemyFindState>(), nullptr);
  // Squared because the slide may go either way along z.
  EXPECT_GT((enemy->GetPosition() - start).z * (enemy->GetPosition() - start).z, 0.0f) << "it slid";
  EXPECT_EQ(Method().noHitCountdown, 3) << "an ordinary kind rises with 3 no-hit frames";
  EXPECT_EQ(Method().noHitEffectFlag, 0);
}

TEST_F(ReactionStateTest, ALongRecoveryGuardShowsItsNoHitFrames) {
  kind->LongRecoveryGuard = 1;
  CRandomScript script;
  script.Queue({0, 39});
  // With motion 15 one frame long, a single Run(1) is enough to get from lying to the find state.
  lengths[15] = 1;
  Enemy();
  Give(new TEnemyDownState(enemy, 15));
  Run(1);
  EXPECT_NE(StateAs<TEnemyFindState>(), nullptr);
  EXPECT_EQ(Method().noHitEffectFlag, 1);
  EXPECT_EQ(Method().noHitCountdown, 79);
}

TEST_F(ReactionStateTest, AFlinchEndsWithAnAlertTowardAnUnseenAttacker) {
  Enemy();
  // Set after Enemy, which makes a new battle method, and before the flinch runs out.
  Method().attackSeen = 1;
  Give(new TEnemyDamageState(enemy, 1, 1.0f, 0));
  // Force 1.0 plays motion 7, which has 5 frames, so six steps reach past its end.
  Run(6);
  EXPECT_NE(StateAs<TEnemyAlertState>(), nullptr);
}

TEST_F(ReactionStateTest, TrainingHealsAFlinchedEnemy) {
  TrainingFlag = 1;
  Enemy();
  status->Hp = 1;
  Give(new TEnemyDamageState(enemy, 1, 1.0f, 0));
  // Cleared after the hit, so the list holds only what is played from then on.
  GetEventManager()->ClearPlayedEffects();
  Run(6);
  // The flag is global, so it is put back at once and does not reach the tests that follow.
  TrainingFlag = 0;
  EXPECT_EQ(status->Hp, 100);
  EXPECT_EQ(EffectsPlayed(), std::vector<uint32_t>{703});
}

}  // namespace
}  // namespace monster_states_test
