// The think dispatchers: which state each drawn code starts and with what, the
// training policy of field enemies, and the lifetime rule of monsters on the
// hero's side.
#include <gtest/gtest.h>

#include "Enemy/AllyStates.h"
#include "Enemy/ChangeStateByAllyAi.h"
#include "Enemy/ChangeStateByEnemyAi.h"
#include "Enemy/EnemyActionStates.h"
#include "Enemy/EnemySearchStates.h"
#include "Enemy/TEnemyAiTable.h"
#include "Enemy/TEnemyNeutralState.h"
#include "Global/GameState.h"
#include "enemy_ai_fixture.h"

namespace enemy_ai_test {
namespace {

using vornSDK::Common::CRandomScript;

template <class State>
State* StateOf(TCharacter* character) {
  // Gives null when the character is in a state of another type, so one call checks the type and
  // gives access to the values. The pointer is not owned and must be fetched again after a Think,
  // which may replace the state.
  return dynamic_cast<State*>(character->GetState().get());
}

class DispatchTest : public EnemyAiTest {
 protected:
  // The only chaser of a target, with the default AI's band-0 list holding
  // one action.
  TCharacter* Thinker(const char* action, uint16_t param) {
    // One action with equal parameter ends leaves a single possible result for the draw. EXPECT is
    // used because ASSERT needs a function that returns void.
    EXPECT_TRUE(LoadAi({{AiDefault, 0, 1, action, param, param}}));
    TCharacter* target = Target();
    TCharacter* enemy = Enemy(0, target, 0);
    Chasers(target, {enemy});
    return enemy;
  }
  void Think(TCharacter* enemy) { ChangeStateByEnemyAi(StatusOf(enemy), enemy); }
};

TEST_F(DispatchTest, MoveCodesStartTheMoveStateWithTheLowByteAsRepetitions) {
  for (const char* name : {"ENEMY_FIRST", "ENEMY_TURN", "ENEMY_FRONT", "ENEMY_BACK", "ENEMY_SIDE", "ENEMY_TURN_M",
                           "ENEMY_FRONT_M", "ENEMY_BACK_M", "ENEMY_SIDE_M"}) {
    // Clearing first keeps the previous round's list for the same AI id and band from taking part.
    ClearEnemyAiTable();
    TCharacter* enemy = Thinker(name, 300);
    Think(enemy);
    auto* move = StateOf<TEnemyMoveState>(enemy);
    ASSERT_NE(move, nullptr) << name;
    EXPECT_EQ(move->GetCode(), EnemyAiActionCode(name)) << name;
    // 300 is 0x12C, and its low byte 0x2C is 44.
    EXPECT_EQ(move->GetRepetitions(), 44) << name;
    // The variant is taken from one bit of the code: 1 where 0x10000000 is set, otherwise 0.
    EXPECT_EQ(move->GetVariant(), (move->GetCode() & 0x10000000) ? 1 : 0) << name;
  }
}

TEST_F(DispatchTest, DashChaseIdleFindAndLostCodesStartTheirStates) {
  TCharacter* enemy = Thinker("ENEMY_DASH", 70);
  Think(enemy);
  ASSERT_NE(StateOf<TEnemyDashState>(enemy), nullptr);
  EXPECT_EQ(StateOf<TEnemyDashState>(enemy)->GetLoopLimit(), 70);
  for (const auto& [name, dash] : {std::pair{"ENEMY_CHASE_DASH", 1}, std::pair{"ENEMY_CHASE_MOVE", 0}}) {
    ClearEnemyAiTable();
    enemy = Thinker(name, 80);
    Think(enemy);
    auto* chase = StateOf<TEnemyChaseState>(enemy);
    ASSERT_NE(chase, nullptr) << name;
    EXPECT_EQ(chase->GetLoopLimit(), 80);
    // Both chase codes start the same state and differ only in this value.
    EXPECT_EQ(chase->GetDash(), dash);
  }
  ClearEnemyAiTable();
  enemy = Thinker("ENEMY_TARGETLOST", 5);
  Think(enemy);
  EXPECT_NE(StateOf<TEnemyTargetLostState>(enemy), nullptr);
  EXPECT_TRUE(enemy->GetState()->IsDisengaged());
  // Without a target the decision is to find one whatever the list holds, so the loaded
  // ENEMY_TARGETLOST is not used again.
  StatusOf(enemy).TargetFound = 0;
  Think(enemy);
  EXPECT_NE(StateOf<TEnemyFindState>(enemy), nullptr);
}

TEST_F(DispatchTest, ANeutralPauseOfNoLoopsThinksOnItsFirstFrame) {
  TCharacter* enemy = Thinker("ENEMY_NONTURN", 0);
  Think(enemy);
  TEnemyNeutralState* pause = StateOf<TEnemyNeutralState>(enemy);
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->GetLoops(), 0);
  ClearEnemyAiTable();
  // The list is swapped while the pause is running, so a move state after the update can only come
  // from a new decision made inside that update.
  ASSERT_TRUE(LoadAi({{AiDefault, 0, 1, "ENEMY_BACK", 1, 1}}));
  enemy->Update();
  EXPECT_NE(StateOf<TEnemyMoveState>(enemy), nullptr);
}

TEST_F(DispatchTest, TrainingTurnsTowardNearTargetsWalksToFarOnesAndDrawsNothing) {
  TCharacter* enemy = Thinker("ENEMY_DASH", 70);
  // The dash list stays loaded, so a training flag that had no effect would show up as a dash
  // state below.
  TrainingFlag = 1;
  CRandomScript script;
  struct Case {
    uint8_t found;
    uint8_t blocked;
    uint16_t band;
    uint32_t code;  // 0: the neutral state of one loop
  };
  // The band counts only for a target that is found and in view; the first two cases fail one of
  // these conditions each and get the pause. Bands 0 and 1 then turn, and bands 2 and 3 walk
  // forward.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 1, 0, 0}, Case{1, 0, 0, ENEMY_TURN_M}, Case{1, 0, 1, ENEMY_TURN_M},
                        Case{1, 0, 2, ENEMY_FRONT_M}, Case{1, 0, 3, ENEMY_FRONT_M}}) {
    StatusOf(enemy).TargetFound = c.found;
    StatusOf(enemy).ViewBlocked = c.blocked;
    StatusOf(enemy).DistanceBand = c.band;
    Think(enemy);
    if (c.code == 0) {
      ASSERT_NE(StateOf<TEnemyNeutralState>(enemy), nullptr) << c.band;
      EXPECT_EQ(StateOf<TEnemyNeutralState>(enemy)->GetLoops(), 1);
    } else {
      ASSERT_NE(StateOf<TEnemyMoveState>(enemy), nullptr) << c.band;
      EXPECT_EQ(StateOf<TEnemyMoveState>(enemy)->GetCode(), c.code);
      EXPECT_EQ(StateOf<TEnemyMoveState>(enemy)->GetRepetitions(), 1);
    }
  }
  EXPECT_EQ(script.DrawCount(), 0u);
}

TEST_F(DispatchTest, AnAllyWhoseLifetimeRanOutDiesOrTurnsBack) {
  // With a target found and a dash on offer, a dash state or a counted draw would show that the
  // lifetime was looked at too late.
  ASSERT_TRUE(LoadAi({{AiDefault, 0, 1, "ENEMY_DASH", 5, 5}}));
  TCharacter* ally = Ally(1);
  TAllyStatus& status = AllyStatusOf(ally);
  status.TargetFound = 1;
  status.Lifetime = 0;
  CRandomScript script;
  ChangeStateByAllyAi(status, ally);
  ASSERT_NE(StateOf<TAllyDeathState>(ally), nullptr);
  EXPECT_EQ(StateOf<TAllyDeathState>(ally)->GetReaction(), 15);
  // This pointer decides how an ally ends: while it is empty the ally dies, and once it holds the
  // status from its time as an enemy the ally turns back.
  status.FormerEnemyStatus = smart_ptr<TEnemyStatus>(new TEnemyStatus);
  ChangeStateByAllyAi(status, ally);
  EXPECT_NE(StateOf<TAllyRevertState>(ally), nullptr);
  EXPECT_EQ(script.DrawCount(), 0u);
}

TEST_F(DispatchTest, AnAllyMovesDashesOrIdlesAndFollowsByTheDrawnCode) {
  TCharacter* ally = Ally();
  TAllyStatus& status = AllyStatusOf(ally);
  ChangeStateByAllyAi(status, ally);
  EXPECT_NE(StateOf<TAllyNeutralState>(ally), nullptr) << "no target";
  status.TargetFound = 1;
  // The move codes follow the same rule as for field enemies, so 300 again leaves 44 repetitions.
  for (const char* name : {"ENEMY_FIRST", "ENEMY_SIDE", "ENEMY_TURN_M", "ENEMY_SIDE_M"}) {
    ClearEnemyAiTable();
    ASSERT_TRUE(LoadAi({{AiDefault, 0, 1, name, 300, 300}}));
    ChangeStateByAllyAi(status, ally);
    ASSERT_NE(StateOf<TAllyMoveState>(ally), nullptr) << name;
    EXPECT_EQ(StateOf<TAllyMoveState>(ally)->GetCode(), EnemyAiActionCode(name));
    EXPECT_EQ(StateOf<TAllyMoveState>(ally)->GetRepetitions(), 44);
  }
  ClearEnemyAiTable();
  ASSERT_TRUE(LoadAi({{AiDefault, 0, 1, "ENEMY_DASH", 300, 300}}));
  ChangeStateByAllyAi(status, ally);
  ASSERT_NE(StateOf<TAllyDashState>(ally), nullptr);
  // A dash keeps the whole parameter, where the move codes above keep only its low byte.
  EXPECT_EQ(StateOf<TAllyDashState>(ally)->GetCount(), 300);
  // For an ally these three codes lead to no state of their own; the Following flag alone chooses
  // between following and the neutral state.
  for (const char* name : {"ENEMY_CHASE_DASH", "ENEMY_NONTURN", "ENEMY_TARGETLOST"}) {
    ClearEnemyAiTable();
    ASSERT_TRUE(LoadAi({{AiDefault, 0, 1, name, 2, 2}}));
    status.Following = 1;
    ChangeStateByAllyAi(status, ally);
    EXPECT_NE(StateOf<TAllyFollowState>(ally), nullptr) << name;
    // The flag is read anew at each decision, so changing it between two calls with the same list
    // is enough to change the state.
    status.Following = 0;
    ChangeStateByAllyAi(status, ally);
    EXPECT_NE(StateOf<TAllyNeutralState>(ally), nullptr) << name;
    EXPECT_TRUE(ally->GetState()->IsDisengaged());
  }
}

}  // namespace
}  // namespace enemy_ai_test
