// The second well floor in tk00: the hero walks up to the training stone and
// checks it; the training monster rises at point 101 at the hero's level,
// takes the hero's blows down to no hit points and stays; the stairs up load
// the next floor, which ends the training. A box opened by the press that
// starts the training leaves the field running, whatever it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TFieldRecord.h"
#include "Field/TTreasureBox.h"
#include "Global/GameState.h"
#include "Global/ItemServices.h"
#include "Loop/TBattleLoop.h"
#include "Status/TEnemyStatus.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;
using vornSDK::VTL::smart_ptr;

constexpr const char* TrainingFloor = "dun01_02_00.bmap";
constexpr const char* FirstFloor = "dun01_01_00.bmap";
constexpr uint32_t Up = 0x1, Weapon = 0x10, Check = 0x80;
constexpr uint32_t TrainingStone = 308, StairsUp = 304;
constexpr uint32_t TrainingMonster = 11000, TrainingPoint = 101;
constexpr uint32_t Herb = 1001;

float FlatDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

D3DXVECTOR3 ObjectPosition(uint32_t object) { return GetEventManager()->GetEventObject(object)->GetFrame()->GetPosition(); }

// The id of a field enemy of the monster, or 0.
uint32_t MonsterOnTheField(uint32_t monster) {
  const auto* enemies = GetFieldManager()->GetEnemies();
  if (enemies == nullptr) return 0;
  for (const auto& [id, enemy] : *enemies) {
    if (GetStatusManager()->HasEnemyStatus(id) && GetStatusManager()->GetEnemyStatus(id)->MonsterId == monster) {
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
  const uint32_t id = MonsterOnTheField(TrainingMonster);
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

// What a player met once: a box stood within the stone's reach, the check
// pressed there started the training and opened the box. Whatever the box
// held (an item, money, or the trap of a monster that springs out), the
// field goes on afterwards: the hero walks and the camera keys turn the view.
enum class BoxKind { Item, Money, Trap };

smart_ptr<TTreasureBox> MakeBox(BoxKind kind, const D3DXVECTOR3& at, const smart_ptr<vornSDK::DX8::CFrame>& scene) {
  const D3DXVECTOR3 facing(0, 0, 1);
  switch (kind) {
    case BoxKind::Item:
      return smart_ptr<TTreasureBox>(new TItemTreasureBox(CreateItemSerial(Herb), at, facing, scene, 0, 1));
    case BoxKind::Money:
      return smart_ptr<TTreasureBox>(new TMoneyTreasureBox(at, facing, scene, 0, 50, 1));
    case BoxKind::Trap:
      break;
  }
  return smart_ptr<TTreasureBox>(new TEnemyTreasureBox(at, facing, scene, 0, 1, 1));
}

TEST(FacilityTrainingRoad, ABoxOpenedWithTheTrainingLeavesTheHeroFreeToWalkAndTheCameraToTurn) {
  for (const BoxKind kind : {BoxKind::Item, BoxKind::Money, BoxKind::Trap}) {
    SCOPED_TRACE("box kind " + std::to_string(static_cast<int>(kind)));
    HeadlessGame game;
    TBattleLoop* floor = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, TrainingFloor);
    ASSERT_NE(floor, nullptr) << game.Log();
    TCharacter& hero = *floor->GetHeroCharacter();
    TFieldObjectManager& objects = *GetFieldManager()->GetObjectManager();
    const D3DXVECTOR3 stone = ObjectPosition(TrainingStone);
    // A box one step from the stone, the hero beside both.
    objects.GetTreasureBoxes().push_back(MakeBox(kind, {stone.x + 1.2f, 0, stone.z - 1.2f}, objects.GetSceneFrame()));
    const smart_ptr<TTreasureBox> box = objects.GetTreasureBoxes().back();
    hero.SetPosition(D3DXVECTOR3(stone.x + 0.9f, hero.GetPosition().y, stone.z - 0.6f));
    game.Step(3);

    game.ScriptButtons({Check, 0});
    game.Step(1);
    ASSERT_EQ(TrainingFlag, 1) << "the press started the training";
    ASSERT_TRUE(box->IsOpened()) << "and opened the box";
    const auto boxGone = [&] {
      const auto& boxes = objects.GetTreasureBoxes();
      return std::find(boxes.begin(), boxes.end(), box) == boxes.end();
    };
    ASSERT_TRUE(field_steps::StepUntil(game, [&] { return !GetEventManager()->IsBusy() && boxGone(); }, 400))
        << "the event ends and the opened box goes";
    if (kind == BoxKind::Trap) {
      EXPECT_NE(MonsterOnTheField(TEnemyTreasureBox::TrapMonster), 0u) << "the trap's monster";
    }

    field_steps::ExpectTheFieldGoesOn(game, hero);
    EXPECT_EQ(game.Close(), 0);
  }
}

}  // namespace
