// Down the first town's well, a new game's hero arrives on the well's first
// floor facing into it: the way back up stands behind or beside him a step
// or two off, out of his reach as he stands, and the forward key held from
// there walks him along the floor, never back up into the town.
#include <gtest/gtest.h>

#include <cmath>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TEventTrigger.h"
#include "field_steps.h"
#include "support/game/headless_game.h"
#include "support/replay/route.h"

namespace {

using vorn_test::HeadlessGame;
using vorn_test::Route;

constexpr uint32_t TownsWell = 101, WayUp = 203;
constexpr const char* TownMap = "id_00.bmap";
// A step of the hero's walk, near enough.
constexpr float Pace = 0.8f;
constexpr int TwoSeconds = 120;

float Apart(float ax, float az, float bx, float bz) { return std::hypot(ax - bx, az - bz); }

TEST(WellArrival, FromTheTownsWellTheHeroFacesIntoTheFloorAndForwardKeepsHimThere) {
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  field_steps::Request(game, SceneTown, TownMap);
  game.Step(2);
  Route route(game, 1);
  route.UntilFieldSettled();
  route.TakeTheWay(TownsWell, field_steps::DungeonMap);

  TCharacter& hero = *route.Hero();
  const D3DXVECTOR3 arrival = hero.GetPosition();
  const D3DXVECTOR3 facing = hero.GetDirection();
  const auto [upX, upZ] = route.ObjectAt(WayUp);
  const TEventObject& wayUp = *GetEventManager()->GetEventObject(WayUp);
  ASSERT_NE(wayUp.GetTrigger(), nullptr);
  const float reach = wayUp.GetTrigger()->GetRadius() + hero.GetRadius();
  const float off = Apart(arrival.x, arrival.z, upX, upZ) - reach;
  EXPECT_GT(off, Pace) << "the way up is out of reach as he arrives";
  EXPECT_LT(off, 3 * Pace) << "the way up a step or two off";
  // Behind or beside him: not in the half of the floor he faces.
  const float ahead = (upX - arrival.x) * facing.x + (upZ - arrival.z) * facing.z;
  EXPECT_LE(ahead, 0.5f) << "the way up lies " << ahead << " ahead of him";

  route.Hold(Route::Up, TwoSeconds);
  EXPECT_EQ(Route::MapNow(), field_steps::DungeonMap) << "forward took him off the floor";
  const D3DXVECTOR3 now = hero.GetPosition();
  EXPECT_GT(Apart(now.x, now.z, arrival.x, arrival.z), 3 * Pace) << "he walked on into the floor";
  EXPECT_GT(Apart(now.x, now.z, upX, upZ), Apart(arrival.x, arrival.z, upX, upZ)) << "away from the way up";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
