// The road of a new game on the sample game: the title's new game, the
// opening, the town with the hero in armour and no weapon, the weapon and
// ring worn, the way down into the dungeon through the loading loop, the
// floor with its monsters, and the way out back to a town.
#include <gtest/gtest.h>

#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TLoadingLoop.h"
#include "Loop/TTownLoop.h"
#include "field_steps.h"
#include "support/replay/route.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;

// Frames with the word held until the front loop is of the type (at most `limit`).
template <class Loop>
Loop* HoldUntil(HeadlessGame& game, uint32_t word, int limit) {
  game.HoldButtons(word);
  for (int i = 0; i < limit && game.FrontLoop<Loop>() == nullptr; ++i) game.Step(1);
  game.HoldButtons(0);
  return game.FrontLoop<Loop>();
}

TEST(Road, ANewGameGoesFromTheTownIntoTheDungeonAndBack) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  TTownLoop* town = IntoTheTownFromTheTitle(game);
  ASSERT_NE(town, nullptr) << game.Log();
  EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, TownMap);
  game.Step(40);

  // Without a weapon the way down refuses; worn, it leads into the dungeon.
  WearWeaponAndRing();
  TBattleLoop* dungeon = HoldUntil<TBattleLoop>(game, 0x2, 400);
  ASSERT_NE(dungeon, nullptr) << game.Log();
  EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, DungeonMap);
  EXPECT_EQ(FieldKind, 0u);
  EXPECT_EQ(BackFromDungeonFlag, 1);
  game.Step(200);
  EXPECT_FALSE(GetFieldManager()->GetEnemies()->empty()) << "the floor's monsters";

  // Behind his shoulder as he arrived, the way back up into the town,
  // walked to by the stick.
  constexpr uint32_t WayUp = 203;
  vorn_test::Route route(game, 1);
  route.TakeTheWay(WayUp, TownMap);
  TTownLoop* back = game.FrontLoop<TTownLoop>();
  ASSERT_NE(back, nullptr) << game.Log();
  EXPECT_EQ(BackFromDungeonFlag, 0) << "the dungeon run was closed";
  EXPECT_EQ(FieldKind, 1u);
  game.Step(40);
  EXPECT_EQ(game.Log().find("CatchHandler"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
