// The ways a player walks between the towns of the sample game, in tk00:
// from the first town's west road on to the town square and from the
// square's west end back, at the square's first stage and at its stage after
// the stone; through the square's tower gate, which a hero holding the
// pass walks past without a word, onto the tower's first floor, where the
// band's ambush starts; and past the square's well down its sand road, at
// whose end the way into the market street lies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TEventTrigger.h"
#include "Field/TFieldManager.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"

namespace {

using field_steps::StepUntil;
using vorn_test::HeadlessGame;

constexpr uint32_t Down = 0x2;
constexpr uint32_t TowerPass = 9409;
constexpr uint32_t StoneFlag = 7;
constexpr uint32_t WayInEntry = 5;  // where each way arrives
constexpr uint32_t TowerGate = 50100;
constexpr uint32_t BeforeTheGate = 10;  // the point the gate walks a hero back to
constexpr uint32_t AmbushFlag = 9302;

using field_steps::MapNow;

bool InTown(HeadlessGame& game, const std::string& map) {
  return game.FrontLoop<TTownLoop>() != nullptr && MapNow() == map;
}

// Enters the town at the entry and steps until its loop runs.
void Enter(HeadlessGame& game, const std::string& map, uint32_t entry) {
  field_steps::Request(game, SceneTown, map, entry);
  ASSERT_TRUE(StepUntil(game, [&] { return InTown(game, map); }, 60)) << map;
  game.Step(2);
}

// The hero walks back towards the camera until the map is `to` and its loop runs.
bool WalksBackInto(HeadlessGame& game, const std::string& to, bool dungeon = false) {
  game.HoldButtons(Down);
  const bool arrived = StepUntil(
      game,
      [&] {
        if (MapNow() != to) return false;
        return dungeon ? game.FrontLoop<TBattleLoop>() != nullptr : game.FrontLoop<TTownLoop>() != nullptr;
      },
      600);
  game.HoldButtons(0);
  return arrived;
}

void ExpectAtEntry(HeadlessGame& game, uint32_t entry) {
  game.Step(2);
  const EventPoint& point = GetEventManager()->GetEventPoint(entry);
  const D3DXVECTOR3 at = GetEventManager()->GetHero()->GetPosition();
  EXPECT_NEAR(at.x, point.position.x, 1.0) << MapNow();
  EXPECT_NEAR(at.z, point.position.z, 1.0) << MapNow();
}

struct SquareStage {
  const char* name;
  uint16_t stone;
  const char* square;
};

class TownWays : public testing::TestWithParam<SquareStage> {};

TEST_P(TownWays, TheFirstTownsWestRoadLeadsOnToTheSquareAndTheSquaresWestEndBack) {
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  GetEventManager()->SetGlobalFlag(StoneFlag, GetParam().stone);
  Enter(game, field_steps::TownMap, WayInEntry);
  ASSERT_TRUE(WalksBackInto(game, GetParam().square)) << MapNow();
  ExpectAtEntry(game, WayInEntry);
  ASSERT_TRUE(WalksBackInto(game, field_steps::TownMap)) << MapNow();
  ExpectAtEntry(game, WayInEntry);
  EXPECT_EQ(game.Log().find("CatchHandler"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, TownWays,
                         testing::Values(SquareStage{"first", 0, "twn00f_00_00a.bmap"},
                                         SquareStage{"after_the_stone", 1, "twn00f_00_00b.bmap"}),
                         [](const testing::TestParamInfo<SquareStage>& info) { return std::string(info.param.name); });

TEST(TowerGateWay, AHeroHoldingThePassWalksPastTheGateOntoTheTowersFirstFloor) {
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  GetItemManager()->GiveItem(GetItemManager()->CreateItem(TowerPass), false, false);
  ASSERT_TRUE(GetItemManager()->HasItem(TowerPass));
  Enter(game, "twn00f_00_00a.bmap", BeforeTheGate);
  game.HoldButtons(Down);
  // A hero the gate missed walks on into the tower: the square, and the
  // gate with it, is gone.
  ASSERT_TRUE(StepUntil(
      game, [] { return MapNow() != "twn00f_00_00a.bmap" || !field_steps::TriggerOnMap(TowerGate).IsEnabled(); },
      200))
      << "the gate lets the hero through";
  ASSERT_EQ(MapNow(), "twn00f_00_00a.bmap") << "the gate's trigger met the hero before the tower's way";
  EXPECT_FALSE(GetEventManager()->IsEventRunning()) << "without a word";
  ASSERT_TRUE(WalksBackInto(game, "dun03_00_01.bmap", true)) << MapNow();
  EXPECT_TRUE(StepUntil(game, [] { return GetEventManager()->GetGlobalFlag(AmbushFlag) == 1; }, 100))
      << "the band's ambush waits at the floor's entry";
  EXPECT_EQ(game.Log().find("CatchHandler"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

TEST(MarketWay, PastTheSquaresWellTheRoadGoesOnAndItsEndLeadsIntoTheMarketStreet) {
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  const std::string square = "twn00f_00_00a.bmap";
  Enter(game, square, 0);
  // Down the road's east side close by the well, a walking step a frame.
  for (float z = -35.5f; z > -46.0f && MapNow() == square; z -= 0.15f) {
    GetEventManager()->GetHero()->SetPosition({33.8f, 0.0f, z});
    game.Step(1);
  }
  EXPECT_EQ(MapNow(), square) << "the well's south side is still the square";
  // The road's end.
  GetEventManager()->GetHero()->SetPosition({32.0f, 0.0f, -49.0f});
  EXPECT_TRUE(StepUntil(game, [] { return MapNow() == "hus00f_03_00a.bmap"; }, 200))
      << "the road's end is the market street's way; " << MapNow();
  // Back from the market street the hero stands on the road, clear of the way.
  Enter(game, square, 2);
  game.Step(60);
  EXPECT_EQ(MapNow(), square);
  const D3DXVECTOR3 at = GetEventManager()->GetHero()->GetPosition();
  EXPECT_LT(std::fabs(at.x - 32.0f), 2.0f) << "on the sand road";
  EXPECT_EQ(game.Log().find("CatchHandler"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
