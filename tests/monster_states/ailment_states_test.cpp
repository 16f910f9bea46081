// A field enemy's ailments: the faint's fall, lying and rise into a lost
// target with its no-hit frames; the freeze that keeps the pose and the motion
// keys off for 120 frames; stone that stays while standing and shatters on
// landing, giving its experience at once and leaving with its last piece.
#include <gtest/gtest.h>

#include "Animation/TSceneKeyFactory.h"
#include "Common/vornMemoryStream.h"
#include "Enemy/EnemyAilmentStates.h"
#include "Enemy/EnemySearchStates.h"
#include "Event/TEventManager.h"
#include "HitEffect/THitEffect.h"
#include "formats/effect_mta_writer.h"
#include "monster_kit.h"
#include "support/memory_stream.h"

namespace monster_states_test {
namespace {

class AilmentStateTest : public MonsterKit {};

TEST_F(AilmentStateTest, AFaintedEnemyLiesRisesAndHasLostItsTarget) {
  Enemy();
  status->TargetFound = 1;
  Give(new TEnemyFaintState(enemy));
  EXPECT_EQ(status->FaintActive, 1);
  EXPECT_EQ(status->TargetFound, 0);
  EXPECT_EQ(EffectsPlayed(), std::vector<uint32_t>{267});
  const smart_ptr<THitEffect> held = GetEventManager()->GetPlayedEffects().back().effect;
  RunUntil<TEnemyTargetLostState>(500);
  ASSERT_NE(StateAs<TEnemyTargetLostState>(), nullptr);
  // Then the lost target's first wander step, which the generator chooses.
  const Sequence seen = Seen();
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(Sequence(seen.begin(), seen.begin() + 3), (Sequence{{22, 1}, {23, 12}, {24, 1}}));
  EXPECT_EQ(Method().noHitCountdown, 90);
  EXPECT_EQ(Method().noHitEffectFlag, 1);
  ASSERT_TRUE(held);
  EXPECT_TRUE(held->IsFinished());
}

TEST_F(AilmentStateTest, AFrozenEnemyKeepsItsPoseAndKeysOffUntilItThaws) {
  Enemy();
  enemy->GetMainMesh()->motion = 3;
  enemy->GetMainMesh()->SetFrame(4);
  Method().kind2Timer = 50;
  Give(new TEnemyFrozenState(enemy));
  EXPECT_EQ(Method().kind2Timer, 0);
  EXPECT_EQ(enemy->GetKeyFlag(), 0);
  EXPECT_EQ(enemy->GetState()->GetGuardKind(), 3);
  Run(119);
  EXPECT_EQ(Motion(), 3u);
  EXPECT_EQ(Frame(), 4u);
  EXPECT_EQ(enemy->GetKeyFlag(), 0);
  Run(1);
  EXPECT_NE(StateAs<TEnemyFindState>(), nullptr) << "it thinks";
  EXPECT_EQ(enemy->GetKeyFlag(), 1);
  EXPECT_EQ(EffectsPlayed(), (std::vector<uint32_t>{295, 296}));
  EXPECT_EQ(Method().noHitCountdown, 90);
}

TEST_F(AilmentStateTest, StoneStaysWhileStandingAndShattersOnLanding) {
  Enemy();
  Give(new TEnemyPetrifiedState(enemy, 0));
  EXPECT_EQ(enemy->GetState()->GetGuardKind(), 4);
  EXPECT_EQ(enemy->GetState()->GetHitReaction(), 1);
  EXPECT_EQ(Run(100), 100);
  EXPECT_FALSE(StateAs<TEnemyPetrifiedState>()->IsShattering());

  Enemy(0.5f);
  Give(new TEnemyPetrifiedState(enemy, 0));
  int frames = 0;
  while (!StateAs<TEnemyPetrifiedState>()->IsShattering() && frames < 100) {
    Step();
    ++frames;
  }
  ASSERT_LT(frames, 100);
  EXPECT_EQ(status->ExperienceGiven, 1) << "at once";
  EXPECT_EQ(enemy->GetState()->GetHitReaction(), 15);
  EXPECT_EQ(enemy->GetKeyFlag(), 0);
  // A body without triangles leaves no pieces: the enemy goes at once.
  EXPECT_TRUE(Step());
}

TEST_F(AilmentStateTest, AShatteredBodyFliesApartInAPieceATriangleAndGoesAfterTheLast) {
  withGeometry = true;
  Enemy(0.5f);
  ASSERT_EQ(enemy->GetMainMesh()->GetFaceCount(), 10u);
  // The stone, the shatter and the pieces' effects, of five frames each.
  std::vector<vorn_tools::EffectTable> tables;
  for (const uint32_t id : {297u, 301u, 366u}) {
    vorn_tools::EffectTable table{id, "fx", 5, {}};
    table.rows.push_back(vorn_tools::MakeObjectNameRow({{0, "null"}}));
    tables.push_back(table);
  }
  vornSDK::Common::CMemoryStream stream = vorn_test::MemoryStreamOf(vorn_tools::WriteEffectMta(tables).bytes);
  GetEventManager()->LoadEffectSet(stream, new TSceneKeyFactory);
  GetEventManager()->SetScene(scene);
  Give(new TEnemyPetrifiedState(enemy, 0));
  for (int frames = 0; frames < 100 && !StateAs<TEnemyPetrifiedState>()->IsShattering(); ++frames) Step();
  auto* stone = StateAs<TEnemyPetrifiedState>();
  ASSERT_TRUE(stone->IsShattering());
  EXPECT_EQ(stone->GetPieces()->size(), 10u) << "a piece per triangle";
  EXPECT_FALSE(Step()) << "stays while pieces fly";
  int frames = 0;
  for (; frames < 100 && !stone->GetPieces()->empty(); ++frames) GetEventManager()->UpdateEffects();
  EXPECT_LT(frames, 100) << "the pieces end with their effect";
  EXPECT_TRUE(Step()) << "goes after the last piece";
}

TEST_F(AilmentStateTest, WithoutAnEffectSetTheShatterLeavesNoPiecesAndTheEnemyGoesAtOnce) {
  withGeometry = true;
  Enemy(0.5f);
  Give(new TEnemyPetrifiedState(enemy));
  ASSERT_TRUE(StateAs<TEnemyPetrifiedState>()->IsShattering());
  EXPECT_TRUE(StateAs<TEnemyPetrifiedState>()->GetPieces()->empty());
  EXPECT_TRUE(Step());
}

}  // namespace
}  // namespace monster_states_test
