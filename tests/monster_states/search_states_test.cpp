// A field enemy without a target: it rests while the hero is far, walks back
// along its trail and wanders off walls, joins an alerted comrade, stays on
// the alert for its loops and gives up the lost target after eleven steps.
#include <gtest/gtest.h>

#include "Common/vornRandom.h"
#include "Enemy/EnemySearchStates.h"
#include "Enemy/TEnemyAiTable.h"
#include "Enemy/TEnemyNeutralState.h"
#include "formats/enemy_ai_table_writer.h"
#include "support/memory_stream.h"
#include "Field/TFieldManager.h"
#include "Status/TStatusManager.h"
#include "character_fixture.h"
#include "monster_kit.h"

namespace monster_states_test {
namespace {

using vornSDK::Common::CRandomScript;

class SearchStateTest : public MonsterKit {
 protected:
  void SetUp() override {
    MonsterKit::SetUp();
    if (HasFatalFailure()) return;
    kind->DetectionType = 0;
    kind->SightRange = 10.0f;
    kind->HearingRange = 1.0f;
    // The hero stands behind the enemy, out of its sight.
    PlaceHero({0, 0, -15});
  }
  void Face(const D3DXVECTOR3& direction) { enemy->GetControl().SetDirection(direction); }
  static bool ReadEnemyAiTableRows(const std::vector<vorn_tools::EnemyAiTableRow>& rows) {
    auto stream = vorn_test::MemoryStreamOf(vorn_tools::MakeEnemyAiTable(rows));
    return ReadEnemyAiTable(stream);
  }
};

TEST_F(SearchStateTest, AnEnemyFarFromTheHeroRestsWithoutFalling) {
  Enemy(1.0f);
  Face({0, 0, 1});
  PlaceHero({20.5f, 0, 0});
  Give(new TEnemyFindState(enemy));
  Run(5);
  EXPECT_TRUE(StateAs<TEnemyFindState>()->IsResting());
  EXPECT_FLOAT_EQ(enemy->GetPosition().y, 1.0f);
  EXPECT_EQ(Frame(), 0u);
  PlaceHero({19.9f, 0, 0});
  Run(1);
  EXPECT_FALSE(StateAs<TEnemyFindState>()->IsResting());
  EXPECT_LT(enemy->GetPosition().y, 1.0f);
}

TEST_F(SearchStateTest, TheSearchWalksBackAlongTheTrailThenWanders) {
  Enemy();
  Face({0, 0, 1});
  status->Points = {{0, 0.5f, -4}, {0, 0.5f, -2}, {3, 0.5f, 0}};
  CRandomScript script;
  script.Queue(2);  // even: walk
  Give(new TEnemyFindState(enemy));
  Run(1);
  EXPECT_EQ(Motion(), 3u);
  EXPECT_NEAR(StateAs<TEnemyFindState>()->GetWalkDirection().x, 1.0f, 1e-5f) << "toward the newest point";
  // Every point before the newest is in clear line: one goes each frame.
  EXPECT_EQ(status->Points.size(), 2u);
  Run(1);
  EXPECT_EQ(status->Points.size(), 1u);
  // One point left: the next step wanders (r = 1: ahead).
  script.Queue(1);
  while (StateAs<TEnemyFindState>()->GetStepTimer() != 0) Run(1);
  Run(1);
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(StateAs<TEnemyFindState>()->GetStepTimer(), 1);
}

TEST_F(SearchStateTest, AWanderingEnemyTurnsOffAWallForTwoLoops) {
  Enemy();
  Face({0, 0, 1});
  enemy->GetCollisionQuery()->hitWall = 1;
  enemy->GetCollisionQuery()->wallNormal = {0, 0, -1};
  Give(new TEnemyTargetLostState(enemy));
  enemy->Update();
  const auto* state = StateAs<TEnemyTargetLostState>();
  EXPECT_NEAR(state->GetWalkDirection().z, -1.0f, 1e-5f);
  EXPECT_EQ(state->GetStepTimer(), 2);
  EXPECT_EQ(Motion(), 3u);
}

TEST_F(SearchStateTest, AnAlertThinksAsItsLastLoopEnds) {
  Enemy();
  Method().attackOrigin = {-5, 1, 0};
  CRandomScript script;
  script.Queue(0);  // 5 loops
  Give(new TEnemyAlertState(enemy));
  EXPECT_NEAR(enemy->GetDirection().x, -1.0f, 1e-5f) << "it faces the attack";
  EXPECT_EQ(StateAs<TEnemyAlertState>()->GetLoopsLeft(), 5);
  RunUntil<TEnemyFindState>(200);
  const Sequence seen = Seen();
  // The fifth end wraps motion 2 to its start, and the next frame thinks.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (std::pair<uint32_t, uint32_t>{1, 1}));
  EXPECT_EQ(seen[1], (std::pair<uint32_t, uint32_t>{2, 5}));
}

TEST_F(SearchStateTest, ALostTargetIsGivenUpAfterElevenSteps) {
  Enemy();
  Face({0, 0, 1});
  CRandomScript script;
  for (int i = 0; i < 11; ++i) script.Queue(1);  // walk ahead, one loop each
  Give(new TEnemyTargetLostState(enemy));
  const int frames = RunUntil<TEnemyFindState>(500);
  EXPECT_EQ(script.Pending(), 0u);
  // A walk of ten frames is a loop of nine steps.
  EXPECT_EQ(frames, 11 * 9 + 1);
}

TEST_F(SearchStateTest, ASearchThatSeesTheHeroChasesItAndThinks) {
  ASSERT_TRUE(ReadEnemyAiTableRows({{0, 0, 1, "ENEMY_NONTURN", 4, 4}, {0, 1, 1, "ENEMY_NONTURN", 4, 4},
                                    {0, 2, 1, "ENEMY_NONTURN", 4, 4}, {0, 3, 1, "ENEMY_NONTURN", 4, 4}}));
  kind->DetectionType = 10;  // any level
  Enemy();
  Face({0, 0, 1});
  PlaceHero({0, 0, 4});
  Give(new TEnemyFindState(enemy));
  Run(1);
  EXPECT_EQ(status->TargetFound, 1);
  EXPECT_EQ(status->TargetId, hero->GetId());
  EXPECT_EQ(GetFieldManager()->GetFirstChaser(hero->GetId()), enemy->GetId());
  EXPECT_NE(StateAs<TEnemyNeutralState>(), nullptr) << "the drawn action";
  ClearEnemyAiTable();
}

TEST_F(SearchStateTest, AnEnemyJoinsAnAlertedComradeAndItsTrail) {
  kind->FindKind = 1;
  Enemy();
  Face({0, 0, 1});
  // The comrade ahead has found the hero and follows a trail of two points.
  auto mesh = character_test::MotionMesh({10});
  smart_ptr<TCharacter> comrade = character_test::MakeCharacter(scene, {0, 0, 3}, 0.5f, TCharacter::RankCharacter, &mesh,
                                                                  character_test::PartCloth());
  smart_ptr<TEnemyStatus> other(new TEnemyStatus);
  other->MonsterData = kind;
  other->TargetFound = 1;
  other->TargetId = hero->GetId();
  other->LastSeenTarget = {7, 0.5f, 7};
  other->TargetTrail = {{1, 0.5f, 5}, {4, 0.5f, 6}};
  GetStatusManager()->AddEnemyStatus(comrade->GetId(), other);
  (*GetFieldManager()->GetEnemies())[comrade->GetId()] = comrade;
  TEnemySearchingState::JoinComrade(enemy, status, comrade->GetId());
  GetFieldManager()->GetEnemies()->erase(comrade->GetId());
  EXPECT_EQ(status->TargetFound, 1);
  EXPECT_EQ(status->TargetId, hero->GetId());
  ASSERT_EQ(status->TargetTrail.size(), 3u);
  EXPECT_FLOAT_EQ(status->TargetTrail.front().z, 3.0f) << "the comrade first";
  EXPECT_FLOAT_EQ(status->TargetTrail.back().x, 4.0f);
  EXPECT_FLOAT_EQ(status->LastSeenTarget.x, 7.0f);
}

}  // namespace
}  // namespace monster_states_test
