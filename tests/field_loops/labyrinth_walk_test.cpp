// The labyrinth's floors walked as a player walks them: from each of a
// floor's three arrivals along its ways to the exit the map's events made its
// way on, on floors from the first to the last of the sixty, the hero
// reaching it within a quarter of the time the floor gives him and going on
// to the next floor (its monsters away); the field camera's eye stays out of
// the stone all the while, also as the view is turned round where he arrives
// and at each turn of the way. Straight at the stone, the hero stops at its face. Deeper in, a
// floor's monsters stand on its ways, each of those its floor may field, and
// the hero walks up to its boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TCamera.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TTreasureBox.h"
#include "Loop/TBattleLoop.h"
#include "sample_world/labyrinth_maze.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"
#include "labyrinth_ways.h"
#include "sample_world/labyrinth_rock.h"
#include "support/game/headless_game.h"
#include "support/replay/route.h"

namespace {

using vorn_test::HeadlessGame;
using vorn_test::Route;
using namespace labyrinth_ways;

constexpr uint32_t Seed = 88;

constexpr uint32_t CameraLeft = 0x200;
constexpr int MostTurnFrames = 900;

// The camera key held until the eye has stood on every side of the hero
// (east and west of him, north and south); whether it did.
bool TurnRound(Route& route, const TCamera& camera) {
  bool east = false, west = false, north = false, south = false;
  for (int frame = 0; frame < MostTurnFrames && !(east && west && north && south); ++frame) {
    route.Hold(CameraLeft, 1);
    float x = 0, z = 0;
    if (!route.HeroAt(x, z)) return false;
    D3DXVECTOR3 eye;
    camera.GetEyePosition(&eye);
    east = east || eye.x > x + 0.5f;
    west = west || eye.x < x - 0.5f;
    north = north || eye.z > z + 0.5f;
    south = south || eye.z < z - 0.5f;
  }
  return east && west && north && south;
}

struct Arrival {
  const char* map;
  uint32_t entry;
};

class LabyrinthWalk : public testing::TestWithParam<Arrival> {
 protected:
  // A new game, armed, set down at the arrival.
  TBattleLoop* Arrive(const Arrival& arrival) {
    if (!field_steps::NewGame(game)) return nullptr;
    field_steps::WearWeaponAndRing();
    field_steps::Request(game, SceneDungeon, arrival.map, arrival.entry);
    if (!field_steps::StepUntil(game, [&] { return game.FrontLoop<TBattleLoop>() != nullptr; }, 30)) return nullptr;
    game.Step(30);
    return game.FrontLoop<TBattleLoop>();
  }

  HeadlessGame game;
};

TEST_P(LabyrinthWalk, TheWaysLeadFromTheArrivalToTheWayOnWithTheEyeOutOfTheStone) {
  const Arrival& arrival = GetParam();
  const Floor floor = FloorOf(arrival.map);
  TBattleLoop* loop = Arrive(arrival);
  ASSERT_NE(loop, nullptr) << game.Log();
  ASSERT_EQ(*GetFieldManager()->GetFloor(), 0u);
  ClearOfMonsters();
  Route route(game, Seed);
  const TCamera& camera = *loop->GetFieldCamera();
  std::vector<std::string> inStone;
  // The frames he walks on the floor before the way on takes him, the view's
  // turning round left out.
  bool walking = false;
  int walked = 0;
  route.OnFrame([&](uint64_t frame) {
    if (Route::MapNow() != arrival.map || game.FrontLoop<TBattleLoop>() != loop) return;
    if (walking && !GetEventManager()->IsBusy()) ++walked;
    D3DXVECTOR3 eye;
    camera.GetEyePosition(&eye);
    if (eye.y < floor.plan.wallHeight && !floor.Way(floor.CellOf(eye.x, eye.z))) {
      inStone.push_back(std::to_string(frame) + ": the eye at " + std::to_string(eye.x) + ", " + std::to_string(eye.z));
    }
  });
  float x = 0, z = 0;
  ASSERT_TRUE(route.HeroAt(x, z));
  ASSERT_TRUE(floor.Way(floor.CellOf(x, z))) << "he arrives on a way";
  const TEventObject* wayOn = WayOn();
  ASSERT_NE(wayOn, nullptr);
  const auto [goalX, goalZ] = route.ObjectAt(wayOn->GetNumber());
  const Steps way = WayBetween(floor, floor.CellOf(x, z), floor.CellOf(goalX, goalZ));
  ASSERT_FALSE(way.empty()) << "a way from the arrival to exit " << wayOn->GetNumber();
  // The view turned round where he arrives and at every turn of the way;
  // the way walked up to the exit's reach, its trigger takes him on.
  constexpr float ExitReach = 3.0f;
  EXPECT_TRUE(TurnRound(route, camera)) << "the view turned round at the arrival";
  for (size_t k = 0; k + 1 < way.size() && std::hypot(way[k].x - goalX, way[k].z - goalZ) > ExitReach; ++k) {
    walking = true;
    ASSERT_NO_THROW(route.WalkTo(way[k].x, way[k].z, 0.6f)) << game.Log();
    walking = false;
    ASSERT_EQ(Route::MapNow(), arrival.map) << "still short of the way on";
    if (!way[k].turns) continue;
    EXPECT_TRUE(TurnRound(route, camera)) << "the view turned round at " << way[k].x << ", " << way[k].z;
  }
  walking = true;
  ASSERT_NO_THROW(route.TakeTheWay(wayOn->GetNumber(), "dun05_")) << game.Log();
  EXPECT_EQ(*GetFieldManager()->GetFloor(), 1u) << "on the next floor";
  EXPECT_LE(walked, static_cast<int>(TBattleLoop::FloorTime / 4)) << "frames walked to the way on";
  EXPECT_GT(walked, 0);
  EXPECT_TRUE(inStone.empty()) << inStone.size() << " frames, the first " << inStone.front();
  EXPECT_EQ(game.Close(), 0);
}

// Floors of each size, from the first to the last, from each of their arrivals.
std::vector<Arrival> SampledArrivals() {
  static const char* const Floors[] = {"dun05_00_00.bmap", "dun05_07_00.bmap", "dun05_13_00.bmap",
                                       "dun05_24_00.bmap", "dun05_36_00.bmap", "dun05_45_00.bmap",
                                       "dun05_52_00.bmap", "dun05_59_00.bmap"};
  std::vector<Arrival> arrivals;
  for (const char* floor : Floors) {
    for (uint32_t entry = 0; entry < 3; ++entry) arrivals.push_back({floor, entry});
  }
  return arrivals;
}

INSTANTIATE_TEST_SUITE_P(Floors, LabyrinthWalk, testing::ValuesIn(SampledArrivals()),
                         [](const testing::TestParamInfo<Arrival>& info) {
                           return std::string(info.param.map).substr(6, 2) + "_entry" +
                                  std::to_string(info.param.entry);
                         });

// The kit sizes the floors by the time the dungeon loop gives each.
TEST(LabyrinthClock, TheKitTimesTheFloorsByTheDungeonLoopsFloorTime) {
  EXPECT_EQ(vorn_tools::LabyrinthFloorFrames, TBattleLoop::FloorTime);
}

TEST_F(LabyrinthWalk, WalkedStraightAtTheStoneTheHeroStopsAtItsFace) {
  const Arrival arrival{"dun05_00_00.bmap", 0};
  const Floor floor = FloorOf(arrival.map);
  ASSERT_NE(Arrive(arrival), nullptr) << game.Log();
  Route route(game, Seed);
  float x = 0, z = 0;
  ASSERT_TRUE(route.HeroAt(x, z));
  // The nearest stone west of the arrival, and the middle of its cell.
  Cell stone = floor.CellOf(x, z);
  while (floor.Way(stone)) --stone.first;
  ASSERT_GE(stone.first, 0);
  const auto [stoneX, stoneZ] = floor.Middle(stone);
  const float face = floor.plan.x0 + static_cast<float>(stone.first + 1) * floor.Cell();
  EXPECT_THROW(route.WalkTo(stoneX, stoneZ, 0.4f, 600), std::runtime_error) << "something stops him";
  ASSERT_TRUE(route.HeroAt(x, z));
  EXPECT_GT(x, face) << "he stands on the way before the stone's face";
  EXPECT_LT(x, face + 1.0f) << "he walked up to it";
  EXPECT_EQ(game.Close(), 0);
}

struct Deeper {
  const char* map;
  uint16_t floor;
};

class LabyrinthObjects : public testing::TestWithParam<Deeper> {
 protected:
  HeadlessGame game;
};

// Whether the floor may field the monster: its own monsters up to four floors
// back (from the sample's fifth floor on, the fifth floor's set), or its boss.
bool FieldedOn(uint16_t floor, uint32_t monster) {
  const uint32_t top = std::min<uint32_t>(floor, 5);
  return (monster <= top && monster + 4 >= top && monster >= 1) || monster == 5000 + top;
}

TEST_P(LabyrinthObjects, ItsMonstersStandOnTheWaysAndItsBoxesCanBeWalkedTo) {
  const Deeper& deeper = GetParam();
  const Floor floor = FloorOf(deeper.map);
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  field_steps::WearWeaponAndRing();
  GetFieldManager()->SetFloor(deeper.floor);
  field_steps::Request(game, SceneDungeon, deeper.map, 0);
  ASSERT_TRUE(field_steps::StepUntil(game, [&] { return game.FrontLoop<TBattleLoop>() != nullptr; }, 30));
  game.Step(30);
  TFieldObjectManager& objects = *GetFieldManager()->GetObjectManager();

  // One monster from each of the floor's three pop points, on a way with
  // room round its body.
  std::vector<TEnemyStatus*> monsters;
  for (const auto& [id, character] : objects.GetCharacters()) {
    if (!GetStatusManager()->HasEnemyStatus(id)) continue;
    TEnemyStatus* status = GetStatusManager()->GetEnemyStatus(id);
    monsters.push_back(status);
    const D3DXVECTOR3 at = character->GetPosition();
    EXPECT_TRUE(vorn_tools::OnLabyrinthWay(floor.ways, floor.plan, at.x, at.z, 0.45f))
        << "monster " << status->MonsterId << " at " << at.x << ", " << at.z;
    EXPECT_TRUE(FieldedOn(deeper.floor, status->MonsterId)) << "monster " << status->MonsterId;
  }
  EXPECT_EQ(monsters.size(), 3u) << game.Log();

  // The floor's random boxes stand on its spots; with the monsters gone the
  // hero walks along the ways up to each.
  for (TEnemyStatus* monster : monsters) monster->Hp = 0;
  game.Step(120);
  std::vector<std::pair<float, float>> boxes;
  for (const auto& box : objects.GetTreasureBoxes()) {
    const D3DXVECTOR3 at = box->GetRootFrame()->GetPosition();
    boxes.emplace_back(at.x, at.z);
  }
  ASSERT_FALSE(boxes.empty()) << "the floor's record asks for one or two";
  Route route(game, Seed);
  for (const auto& [boxX, boxZ] : boxes) {
    float x = 0, z = 0;
    ASSERT_TRUE(route.HeroAt(x, z));
    const Steps way = WayBetween(floor, floor.CellOf(x, z), floor.CellOf(boxX, boxZ));
    for (size_t k = 0; k + 1 < way.size(); ++k) {
      ASSERT_NO_THROW(route.WalkTo(way[k].x, way[k].z, 0.6f)) << game.Log();
    }
    ASSERT_NO_THROW(route.WalkTo(boxX, boxZ, 1.6f)) << "up to the box at " << boxX << ", " << boxZ << game.Log();
    ASSERT_TRUE(route.HeroAt(x, z));
    EXPECT_LT(std::hypot(x - boxX, z - boxZ), 1.6f);
  }
  EXPECT_EQ(game.Close(), 0);
}

// Floors of each size, before and past the sample's fifth.
INSTANTIATE_TEST_SUITE_P(Floors, LabyrinthObjects,
                         testing::Values(Deeper{"dun05_00_00.bmap", 1}, Deeper{"dun05_27_00.bmap", 3},
                                         Deeper{"dun05_58_00.bmap", 7}),
                         [](const testing::TestParamInfo<Deeper>& info) {
                           return std::string(info.param.map).substr(6, 2) + "_floor" +
                                  std::to_string(info.param.floor);
                         });

}  // namespace
