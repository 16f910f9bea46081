// A field enemy leaving the field: the death sequences by the reaction it
// died in, with the book counted at once and the drops, the pop point and
// the experience when the body has faded; the class that stays; and the
// change of sides a frame after a control took hold.
#include <gtest/gtest.h>

#include "Status/TAllyStatus.h"

#include "EnemyBookManager/TEnemyBookManager.h"
#include "Enemy/EnemyLeaveStates.h"
#include "Enemy/EnemyReactionStates.h"
#include "Field/TFieldManager.h"
#include "Status/TStatusManager.h"
#include "monster_kit.h"

namespace monster_states_test {
namespace {

class LeaveStateTest : public MonsterKit {
 protected:
  size_t Count(uint32_t effect) const {
    const std::vector<uint32_t> played = EffectsPlayed();
    return static_cast<size_t>(std::count(played.begin(), played.end(), effect));
  }
};

TEST_F(LeaveStateTest, AnEnemyKilledInALightFlinchFallsFadesAndGoes) {
  kind->BookNumber = 3;
  TEnemyBookManager::Reset();
  Enemy();
  Give(new TEnemyDamageState(enemy, 1, 1.0f, 0));
  status->Hp = 0;
  Give(new TEnemyDeathState(enemy, enemy->GetState()->GetHitReaction()));
  EXPECT_EQ(GetEnemyBookManager()->GetEntry(3)->GetDefeatCount(), 1) << "the book counts at once";
  EXPECT_TRUE(enemy->GetState()->IsDisengaged());
  EXPECT_EQ(enemy->GetState()->GetHitReaction(), 15);
  plays.clear();
  const int frames = Run(1000);
  EXPECT_LT(frames, 1000) << "the enemy asked to leave";
  EXPECT_EQ(Seen(), (Sequence{{17, 1}, {19, 1}, {20, 30}}));
  EXPECT_EQ(Count(263), 1u);
  EXPECT_EQ(status->ExperienceGiven, 1);
}

TEST_F(LeaveStateTest, ANoFlinchKindVanishesWithFiveFramesLeft) {
  kind->NoFlinch = 1;
  lengths[7] = 3;
  Enemy();
  Give(new TEnemyDeathState(enemy, 1));
  EXPECT_EQ(Motion(), 7u);
  int frames = 0;
  while (Count(263) == 0 && frames < 100) {
    Step();
    ++frames;
  }
  // The effect came with 5 left; the motion step of that frame counted one.
  EXPECT_EQ(StateAs<TEnemyDeathState>()->GetCount(), 4);
  // 2 frames to the end of motion 7, whose last frame counts 25 down to 5.
  EXPECT_EQ(frames, 2 + 25);
  int more = 1;
  while (!Step()) ++more;
  EXPECT_EQ(more, 4);
}

TEST_F(LeaveStateTest, AnEnemyKilledInTheAirFallsAfterThePeakAndLies) {
  Enemy(1.0f);
  Give(new TEnemyDamageState(enemy, 5, 0.0f, 5));
  Give(new TEnemyDeathState(enemy, enemy->GetState()->GetHitReaction()));
  plays.clear();
  Run(1000);
  const Sequence seen = Seen();
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0].first, 17u) << "after the peak";
  EXPECT_EQ(seen[1].first, 19u);
  EXPECT_EQ(seen[2], (std::pair<uint32_t, uint32_t>{20, 30}));
}

TEST_F(LeaveStateTest, AStayingClassNeitherFadesNorLeaves) {
  kind->MonsterClass = 2;
  Enemy();
  Give(new TEnemyDeathState(enemy, 15));
  EXPECT_EQ(Run(200), 200);
  EXPECT_EQ(Motion(), 0u);
  EXPECT_EQ(Count(263), 0u);
  EXPECT_EQ(status->ExperienceGiven, 0);
}

TEST_F(LeaveStateTest, AWonOverEnemyBecomesAnAllyAFrameLater) {
  Enemy();
  enemy->SetPosition({2, 0, 3});
  enemy->GetControl().SetDirection({1, 0, 0});
  Give(new TEnemySideChangeState(enemy, 77));
  EXPECT_TRUE(enemy->GetState()->IsDisengaged());
  EXPECT_EQ(Method().noHitCountdown, 1);
  ASSERT_TRUE(Step());
  ASSERT_EQ(GetFieldManager()->GetAllies()->size(), 1u);
  TCharacter* ally = GetFieldManager()->GetAllies()->begin()->second.get();
  const TAllyStatus* allyStatus = GetStatusManager()->GetAllyStatus(ally->GetId());
  EXPECT_EQ(allyStatus->FormerEnemyStatus.get(), status);
  EXPECT_EQ(allyStatus->Lifetime, 77u);
  EXPECT_FLOAT_EQ(ally->GetPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(ally->GetPosition().z, 3.0f);
  EXPECT_NEAR(ally->GetDirection().x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace monster_states_test
