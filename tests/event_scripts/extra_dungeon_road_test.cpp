// The extra dungeon in tk00 on the sample game, through the real loops: a
// floor built by the dungeon loop holds the way on among its exits; the way
// on leads through the loading loop onto the next floor, where the event ends
// with the field running again, and at the class level into the final room,
// whose one exit leaves the dungeon.
#include <gtest/gtest.h>

#include <string>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TEventStatement.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldRecord.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TBattleLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"

namespace {

using vorn_test::HeadlessGame;

// The map's exit whose statements start the script, or null.
TEventObject* ExitTo(const std::string& script) {
  for (uint32_t number : {1u, 2u, 3u, 90000u, 90001u}) {
    TEventObject* exit = GetEventManager()->GetEventObject(number);
    if (exit == nullptr) continue;
    for (const TEventStatement& statement : exit->GetEventStatements()) {
      if (statement.scriptName == script) return exit;
    }
  }
  return nullptr;
}

TEST(ExtraDungeonRoad, TheWayOnLeadsFloorByFloorToTheFinalRoomWhoseExitLeaves) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  game.Step(1);
  ResetGameData();
  field_steps::WearWeaponAndRing();
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  hero.GetClassRecord(hero.GetCurrentClassBit()).level = 10;
  hero.EnterExtraClass();
  TFieldManager& fields = *GetFieldManager();
  fields.SetFloor(1);
  fields.SetTimeLeft(0);
  field_steps::Request(game, SceneDungeon, "dun05_03_00.bmap");
  game.Step(2);
  ASSERT_NE(game.FrontLoop<TBattleLoop>(), nullptr) << game.Log();
  EXPECT_EQ(*fields.GetTimeLeft(), 8400u - 1) << "the floor's time, one frame of it gone";

  // The hero walks into an exit: its trigger runs its statements as an event,
  // and the loops take the change to its end.
  TEventManager& events = *GetEventManager();
  const auto take = [&](const char* script) {
    TEventObject* exit = ExitTo(script);
    if (exit == nullptr) return false;
    events.BeginEvent();
    RunEventStatements(exit->GetNumber(), exit->GetEventStatements());
    EXPECT_EQ(FieldStopFlag, 1);
    for (int frame = 0; frame < 120 && (FieldStopFlag != 0 || events.IsBusy()); ++frame) game.Step(1);
    return true;
  };
  ASSERT_TRUE(take("ExtraMapChange")) << "every floor holds the way on";
  ASSERT_NE(game.FrontLoop<TBattleLoop>(), nullptr) << game.Log();
  EXPECT_EQ(FieldStopFlag, 0);
  EXPECT_FALSE(events.IsBusy());
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);
  EXPECT_EQ(*fields.GetFloor(), 2u);
  const std::string map = fields.GetCurrentField()->mapFile;
  EXPECT_EQ(map.substr(0, 6), "dun05_") << map;
  EXPECT_NE(map, "dun05_49_00.bmap");
  EXPECT_GT(*fields.GetTimeLeft(), 8400u) << "the next floor added its time";

  // At the class level the way on leads into the final room, left by its one exit.
  fields.SetFloor(10);
  ASSERT_TRUE(take("ExtraMapChange"));
  ASSERT_NE(game.FrontLoop<TBattleLoop>(), nullptr) << game.Log();
  EXPECT_EQ(fields.GetCurrentField()->mapFile, "dun05_49_00.bmap");
  // The change queues no fade-in of its own; the room's fight, filled as it
  // loads, fades it in.
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f) << "the boss room's fight fades in";
  EXPECT_EQ(ExitTo("ExtraMapChange"), nullptr);
  ASSERT_NE(ExitTo("ExtraDropDungeon"), nullptr);
  EXPECT_EQ(ExitTo("ExtraDropDungeon")->GetNumber(), 90001u);
  ASSERT_TRUE(take("ExtraDropDungeon"));
  EXPECT_FALSE(hero.IsExtraClass());
  EXPECT_EQ(hero.GetLevel(), 10u);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
