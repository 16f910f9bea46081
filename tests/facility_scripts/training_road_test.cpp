// The second well floor in tk00: the hero walks up to the training stone and
// checks it; the training monster rises at point 101 at the hero's level,
// takes the hero's blows down to no hit points and stays; the stairs up load
// the next floor, which ends the training.
#include <gtest/gtest.h>

#include <cmath>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldRecord.h"
#include "Global/GameState.h"
#include "Loop/TBattleLoop.h"
#include "Status/TEnemyStatus.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr const char* TrainingFloor = "dun01_02_00.bmap";
constexpr const char* FirstFloor = "dun01_01_00.bmap";
constexpr uint32_t Up = 0x1, Weapon = 0x10, Check = 0x80;
constexpr uint32_t TrainingStone = 308, StairsUp = 304;
constexpr uint32_t TrainingMonster = 11000, TrainingPoint = 101;

float FlatDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

D3DXVECTOR3 ObjectPosition(uint32_t object) { return GetEventManager()->GetEventObject(object)->GetFrame()->GetPosition(); }

// The id of the field's training monster, or 0.
uint32_t TrainingMonsterId() {
  const auto* enemies = GetFieldManager()->GetEnemies();
  if (enemies == nullptr) return 0;
  for (const auto& [id, enemy] : *enemies) {
    if (GetStatusManager()->HasEnemyStatus(id) && GetStatusManager()->GetEnemyStatus(id)->MonsterId == TrainingMonster) {
      return id;
    }
  }
  return 0;
}

// The dungeon loop runs the map.
bool OnTheField(const std::string& map) {
  return GetFieldManager()->GetCurrentField() != nullptr && GetFieldManager()->GetCurrentField()->mapFile == map;
}

TCharacter* Enemy(uint32_t id) {
  const auto* enemies = GetFieldManager()->GetEnemies();
  if (enemies == nullptr) return nullptr;
  const auto found = enemies->find(id);
  return found == enemies->end() ? nullptr : found->second.get();
}

// Forward from the floor's entry until the stone is within reach, then the
// check button with the pad let go.
void WalkToTheStoneAndCheckIt(HeadlessGame& game, TCharacter& hero) {
  const D3DXVECTOR3 stone = ObjectPosition(TrainingStone);
  game.HoldButtons(Up);
  const bool near = field_steps::StepUntil(game, [&] { return FlatDistance(hero.GetPosition(), stone) < 1.4f; }, 200);
  game.HoldButtons(0);
  ASSERT_TRUE(near) << "the hero at " << hero.GetPosition().x << ", " << hero.GetPosition().z;
  game.Step(3);
  game.ScriptButtons({Check, 0});
  game.Step(1);
  ASSERT_EQ(TrainingFlag, 1) << "the stone's check starts the training";
  ASSERT_TRUE(field_steps::StepUntil(game, [] { return !GetEventManager()->IsBusy(); }, 200));
}

// A swing from a step before the monster, facing it; true once the blow
// has brought it to no hit points.
bool SwingAt(HeadlessGame& game, TCharacter& hero, TCharacter& monster, const TEnemyStatus& status) {
  const D3DXVECTOR3 at = monster.GetPosition();
  const D3DXVECTOR3 facing = hero.GetDirection();
  hero.SetPosition({at.x - facing.x, hero.GetPosition().y, at.z - facing.z});
  game.ScriptButtons({Weapon, 0});
  return field_steps::StepUntil(game, [&] { return status.Hp == 0; }, 40);
}

TEST(FacilityTrainingRoad, TheStoneRaisesAMonsterThatCannotDieUntilTheNextFloor) {
  HeadlessGame game;
  TBattleLoop* floor = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, TrainingFloor);
  ASSERT_NE(floor, nullptr) << game.Log();
  TCharacter& hero = *floor->GetHeroCharacter();
  const uint32_t heroLevel = GetStatusManager()->GetHeroStatus()->GetLevel();
  ASSERT_EQ(TrainingFlag, 0);

  ASSERT_NO_FATAL_FAILURE(WalkToTheStoneAndCheckIt(game, hero));
  EXPECT_EQ(TrainingFlag, 1);
  EXPECT_EQ(MapAllowedFlag, 0);
  EXPECT_EQ(ReturnItemFlag, 0);
  const uint32_t id = TrainingMonsterId();
  ASSERT_NE(id, 0u) << game.Log();
  TEnemyStatus& status = *GetStatusManager()->GetEnemyStatus(id);
  EXPECT_EQ(status.Level, heroLevel);
  EXPECT_LT(FlatDistance(status.StartPoint, GetEventManager()->GetEventPoint(TrainingPoint).position), 0.01f);

  // Each swing starts with the monster one point from beaten, until a blow
  // lands: it falls to no hit points, stays on the field and gets up healed.
  bool beaten = false;
  for (int swing = 0; swing < 20 && !beaten && Enemy(id) != nullptr; ++swing) {
    status.Hp = 1;
    beaten = SwingAt(game, hero, *Enemy(id), status);
  }
  ASSERT_TRUE(beaten) << "a blow lands";
  game.Step(200);
  ASSERT_NE(Enemy(id), nullptr) << "the training monster stays on the field";
  EXPECT_EQ(status.Hp, status.MaxHp) << "healed once it is up again";

  // The stairs up load the first floor, which puts the field flags back.
  hero.SetPosition(ObjectPosition(StairsUp));
  ASSERT_TRUE(field_steps::StepUntil(game, [] { return OnTheField(FirstFloor); }, 200)) << game.Log();
  EXPECT_EQ(TrainingFlag, 0);
  EXPECT_EQ(MapAllowedFlag, 1);
  EXPECT_EQ(ReturnItemFlag, 1);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
