// The old well's stairs in tk00 on the sample game: the first floor's stairs
// lead down to the second floor's entry, and its stairs back up to the
// first floor beside the stairs down.
#include <gtest/gtest.h>

#include <cmath>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Loop/TBattleLoop.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

// The hero put on the stairs; frames until a dungeon loop runs on the map.
bool TakeStairs(HeadlessGame& game, const D3DXVECTOR3& stairs, const std::string& map) {
  game.FrontLoop<TBattleLoop>()->GetHeroCharacter()->SetPosition(stairs);
  for (int frame = 0; frame < 300; ++frame) {
    game.Step();
    if (game.FrontLoop<TBattleLoop>() != nullptr && GetFieldManager()->GetCurrentField()->mapFile == map &&
        !GetEventManager()->IsBusy()) {
      return true;
    }
  }
  return false;
}

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(WellStairs, TheStairsLeadDownToTheSecondFloorAndBackUp) {
  HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, field_steps::DungeonMap), nullptr) << game.Log();
  const struct {
    D3DXVECTOR3 stairs;
    const char* map;
    D3DXVECTOR3 arrival;
  } steps[] = {
      {{14.5f, 0, -6}, "dun01_02_00.bmap", {2, 0, -2}},
      {{7, 0, -1}, field_steps::DungeonMap, {12.25f, 0, -5.25f}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.map);
    ASSERT_TRUE(TakeStairs(game, step.stairs, step.map)) << game.Log();
    EXPECT_LT(Distance(game.FrontLoop<TBattleLoop>()->GetHeroCharacter()->GetPosition(), step.arrival), 0.5f);
  }
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
