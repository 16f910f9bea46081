// Gimmick animations, traps, barrels and the sound script.
#include <gtest/gtest.h>

#include "Common/vornRandom.h"
#include "Event/TScriptManager.h"
#include "Event/niseScript/BarrelDrop.h"
#include "EventCommand/TGimmickCommands.h"
#include "Field/TFieldManager.h"
#include "HitEffect/THitEffect.h"
#include "Item/TItemManager.h"
#include "character_fixture.h"
#include "script_fixture.h"

namespace script_test {
namespace {

using GimmickTest = ScriptTest;
using vornSDK::DX8::CMesh8;

TEST_F(GimmickTest, StepPlaysTheAnimationOnceFromItsStartAndStaysOnItsLastFrame) {
  CMesh8 mesh = character_test::MotionMesh({4, 6, 10});
  int executes = 0;
  std::vector<uint32_t> frames;
  bool done = false;
  while (!done && executes < 20) {
    done = TStepGimmickAnimationCommand::Step(mesh, 2);
    frames.push_back(mesh.frame);
    ++executes;
  }
  EXPECT_EQ(mesh.motion, 2u);
  EXPECT_EQ(executes, 9);
  EXPECT_EQ(frames.front(), 1u);
  EXPECT_EQ(frames.back(), 9u);
  // Already on the last frame of the animation it plays: done at once.
  EXPECT_TRUE(TStepGimmickAnimationCommand::Step(mesh, 2));
  EXPECT_EQ(mesh.frame, 9u);
  // The set command's switch restarts only another animation.
  SwitchGimmickAnimation(mesh, 2);
  EXPECT_EQ(mesh.frame, 9u);
  SwitchGimmickAnimation(mesh, 1);
  EXPECT_EQ(mesh.frame, 0u);
  // A motion beyond the list is refused: the gimmick keeps the one it plays.
  mesh.SetFrame(3);
  SwitchGimmickAnimation(mesh, 3);
  EXPECT_EQ(mesh.motion, 1u);
  EXPECT_EQ(mesh.frame, 3u);
  EXPECT_FALSE(TStepGimmickAnimationCommand::Step(mesh, 7));
  EXPECT_EQ(mesh.motion, 1u);
}

TEST_F(GimmickTest, TheScriptsQueueTheirCommandsOnTheObject) {
  TEventObject& lever = Place(8);
  const uint32_t first = TEventCommand::PeekNextSerial();
  TScriptManager::GetScript("StepGimmickAnimation")(8, "2");
  TScriptManager::GetScript("SetGimmickAnimation")(8, "1");
  EXPECT_TRUE(lever.HasBackgroundCommands());
  // Nothing of the map's objects answers a serial; the object's queue runs them.
  EXPECT_TRUE(BuiltSince(first).empty());
  // Without a visual mesh each finishes in its first execute.
  lever.Update();
  lever.Update();
  EXPECT_FALSE(lever.HasBackgroundCommands());
  TScriptManager::GetScript("StepGimmickAnimation")(99, "2");
}

TEST_F(GimmickTest, ATrapFiresOnlyWhileSwitchedOnAndBelowItsLimit) {
  TEventObject& trap = Place(3, "Trap:150:7:0:1:1", {1, 0, 2});
  Place(4);  // built after the trap: it belongs to it
  auto action = [] { TScriptManager::GetScript("TrapAction")(4, ""); };
  action();
  EXPECT_TRUE(GetEventManager()->GetCreatedEffects().empty());
  TScriptManager::GetScript("TrapOn")(4, "");
  action();
  action();
  ASSERT_EQ(GetEventManager()->GetCreatedEffects().size(), 2u);
  const THitEffect& effect = *GetEventManager()->GetCreatedEffects()[0];
  EXPECT_EQ(effect.GetEffectNo(), 150u);
  EXPECT_EQ(effect.GetHitValue(), 7u);  // no field: the trap's own level
  EXPECT_EQ(effect.GetHitFlag(), 1);
  EXPECT_FLOAT_EQ(effect.GetHitPoint().z, 2.0f);
  // An open trap door reaches the limit of 1.
  trap.SetDoorOpen(true);
  action();
  trap.SetDoorOpen(false);
  TScriptManager::GetScript("TrapOff")(4, "");
  action();
  EXPECT_EQ(GetEventManager()->GetCreatedEffects().size(), 2u);
}

TEST_F(GimmickTest, TrapScriptsIgnoreObjectsThatAreNoTrap) {
  Place(3, "Trap:150:7:0:1:1");
  // The number the link names is filed again by an object without a trap
  // (the trap itself is gone with it).
  Place(4);
  const TEventObject& plain = Place(3);
  TScriptManager::GetScript("TrapOn")(4, "");
  TScriptManager::GetScript("TrapAction")(4, "");
  EXPECT_TRUE(GetEventManager()->GetCreatedEffects().empty());
  EXPECT_EQ(plain.GetTrapValues().on, 0);
}

TEST_F(GimmickTest, ABarrelDrawsAnItemOfTheKindForTheLevelCappedAtTheFloor) {
  using vorn_tools::TreasureTableRow;
  std::vector<TreasureTableRow> rows = {
      {1, 500, 1, 5, 0, 0, 0, 1, 2},  {1, 501, 10, 15, 0, 0, 0, 1, 3}, {1, 502, 1, 20, 0, 0, 0, 0, 4},
      {1, 503, 1, 20, 1, 0, 0, 1, 5}, {2, 504, 1, 20, 0, 0, 0, 1, 6},  {1, 505, 2, 3, 0, 0, 0, 1, 1},
  };
  vorn_tools::FieldTableRow field = field_objects_test::DungeonRow("dun01_00_00.bmap", 0);
  field.floor = 3;
  field.weightsC = {1, 0, 0};
  Tables({field}, {}, rows);
  GetFieldManager()->SetCurrentMap("dun01_00_00.bmap");
  Status().GetCurrentClass().level = 30;
  const TFieldRecord& record = *GetFieldManager()->GetCurrentField();
  vornSDK::Common::CRandomScript random;
  // Not the rare draw, kind 1, then 2 of the total 3 (500 weighs 2, 505 1).
  random.Queue({1, 0, 2});
  EXPECT_EQ(DrawBarrelItem(record), 505u);
  random.Queue({1, 0, 1});
  EXPECT_EQ(DrawBarrelItem(record), 500u);
  // One draw in a hundred is item 8006, whatever the weights.
  random.Queue({300});
  EXPECT_EQ(DrawBarrelItem(record), 8006u);
  EXPECT_EQ(random.Pending(), 0u);
}

TEST_F(GimmickTest, ABarrelWithoutBarrelWeightsYieldsOnlyTheRareItem) {
  vorn_tools::FieldTableRow field = field_objects_test::DungeonRow("dun01_00_00.bmap", 0);
  field.weightsC = {0, 0, 5};
  Tables({field}, {}, {{1, 500, 0, 99, 0, 0, 0, 1, 2}});
  TFieldObjectManager& objects = Enter("dun01_00_00.bmap", {});
  GetFieldManager()->SetCurrentMap("dun01_00_00.bmap");
  Place(9);
  vornSDK::Common::CRandomScript random;
  random.Queue({1, 0, 7, 0xFFFFFFFFu});
  TScriptManager::GetScript("BarrelDropItem")(9, "");
  TScriptManager::GetScript("BarrelDropItem")(9, "");
  EXPECT_TRUE(objects.GetDroppedItems().empty());
}

TEST_F(GimmickTest, PlaySePlaysTheEffectOfTheNumber) {
  Hush();
  TScriptManager::GetScript("PlaySe")(0, "12");
  EXPECT_TRUE(Sounded(12));
}

}  // namespace
}  // namespace script_test
