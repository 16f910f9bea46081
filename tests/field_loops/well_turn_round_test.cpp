// The field camera in the old well: on both floors the hero stands a pace
// from the middle of every wall of every chip, and the view is turned round
// him with a camera key. The eye keeps inside the rooms and ways: in no frame
// does the line from the point the camera looks at to its view pass through
// a wall the picture draws, nor does the view stand over a cell with no floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Loop/TBattleLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "drawn_solids.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t CameraLeft = 0x200;
constexpr float Chip = 4.0f;
constexpr float FromTheWall = 1.0f;
constexpr int SettleFrames = 30;
constexpr int TurnFrames = 125;  // 3 degrees a frame: the whole way round

// One wall of a chip as drawn: the line along x (fixed z) or along z (fixed
// x) from `from` to `to`, `height` high.
struct Wall {
  bool alongX;
  float at, from, to, height;
};

struct Floor {
  std::vector<std::vector<bool>> hasFloor;  // [row][column]
  std::vector<Wall> walls;
  std::vector<D3DXVECTOR3> spots;
};

Floor ReadFloor(const vorn_tools::Manifest& manifest, const std::string& map) {
  Floor floor;
  const vorn_tools::ManifestEntry* entry = drawn_solids::FindEntry(manifest, "map", map);
  const std::string set = entry->Option("chips", "");
  const auto grid = vorn_tools::ChipMapGrid(*entry);
  for (size_t r = 0; r < grid.size(); ++r) {
    floor.hasFloor.emplace_back();
    for (size_t c = 0; c < grid[r].size(); ++c) {
      floor.hasFloor[r].push_back((grid[r][c] & 0xFF) != 0);
      if ((grid[r][c] & 0xFF) == 0) continue;
      const vorn_tools::ManifestEntry* chip =
          drawn_solids::FindEntry(manifest, "mesh", vorn_tools::ChipStem(set, grid[r][c]) + ".msh");
      if (chip == nullptr) continue;
      const float height = std::stof(chip->Option("height", "2.5"));
      const float x0 = Chip * c, z0 = -Chip * r, mid = Chip / 2;
      for (const char side : chip->Option("walls", "")) {
        switch (side) {
          case 'n':
            floor.walls.push_back({true, z0, x0, x0 + Chip, height});
            floor.spots.push_back({x0 + mid, 0, z0 - FromTheWall});
            break;
          case 's':
            floor.walls.push_back({true, z0 - Chip, x0, x0 + Chip, height});
            floor.spots.push_back({x0 + mid, 0, z0 - Chip + FromTheWall});
            break;
          case 'w':
            floor.walls.push_back({false, x0, z0 - Chip, z0, height});
            floor.spots.push_back({x0 + FromTheWall, 0, z0 - mid});
            break;
          case 'e':
            floor.walls.push_back({false, x0 + Chip, z0 - Chip, z0, height});
            floor.spots.push_back({x0 + Chip - FromTheWall, 0, z0 - mid});
            break;
        }
      }
    }
  }
  return floor;
}

bool OverFloor(const Floor& floor, const D3DXVECTOR3& p) {
  const int c = static_cast<int>(std::floor(p.x / Chip)), r = static_cast<int>(std::floor(-p.z / Chip));
  return r >= 0 && c >= 0 && r < static_cast<int>(floor.hasFloor.size()) &&
         c < static_cast<int>(floor.hasFloor[r].size()) && floor.hasFloor[r][c];
}

// Whether the segment from a to b passes through the wall.
bool Crosses(const Wall& wall, const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  const float fa = wall.alongX ? a.z : a.x, fb = wall.alongX ? b.z : b.x;
  if ((fa - wall.at) * (fb - wall.at) > 0 || fa == fb) return false;
  const float t = (wall.at - fa) / (fb - fa);
  const float along = wall.alongX ? a.x + (b.x - a.x) * t : a.z + (b.z - a.z) * t;
  const float y = a.y + (b.y - a.y) * t;
  return along > std::min(wall.from, wall.to) && along < std::max(wall.from, wall.to) && y < wall.height;
}

class WellTurnRound : public ::testing::TestWithParam<const char*> {};

TEST_P(WellTurnRound, TheViewKeepsInsideTheRoomsAndWaysAsItTurnsRoundBesideEveryWall) {
  const std::string map = GetParam();
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  const Floor floor = ReadFloor(sources.manifest, map);
  ASSERT_GE(floor.spots.size(), 8u);
  HeadlessGame game;
  TBattleLoop* loop = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, map);
  ASSERT_NE(loop, nullptr) << game.Log();
  game.Step(10);
  TCharacter& hero = *loop->GetHeroCharacter();
  THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  const TCamera& camera = *loop->GetFieldCamera();

  int looked = 0;
  std::vector<float> distances;
  std::vector<std::string> behind;
  for (const D3DXVECTOR3& spot : floor.spots) {
    if (drawn_solids::NearAWayOut(sources, map, spot, 0.6f)) continue;
    hero.SetPosition(spot);
    game.HoldButtons(0);
    game.Step(SettleFrames);
    game.HoldButtons(CameraLeft);
    for (int frame = 0; frame < TurnFrames; ++frame) {
      status.SetHp(status.GetMaxHp());  // the slimes' blows end no turn
      game.Step();
      ASSERT_EQ(game.FrontLoop<TBattleLoop>(), loop) << "the turn at (" << spot.x << ", " << spot.z << ") stays";
      if (GetEventManager()->IsEventCameraActive()) continue;  // a gimmick's scene has the view
      const D3DXVECTOR3 target = camera.GetTargetNode()->GetPosition();
      const D3DXVECTOR3 view = camera.GetViewNode()->GetPosition();
      D3DXVECTOR3 eye;
      camera.GetEyePosition(&eye);
      distances.push_back(std::hypot(eye.x - target.x, eye.z - target.z));
      ++looked;
      bool out = !OverFloor(floor, view);
      for (const Wall& wall : floor.walls) out = out || Crosses(wall, target, view);
      if (!out) continue;
      std::ostringstream seen;
      seen << "at (" << spot.x << ", " << spot.z << ") frame " << frame << ": the view at (" << view.x << ", "
           << view.y << ", " << view.z << ") from (" << target.x << ", " << target.y << ", " << target.z << ")";
      behind.push_back(seen.str());
    }
  }
  game.HoldButtons(0);
  std::sort(distances.begin(), distances.end());
  RecordProperty("eye_distance_median", std::to_string(distances[distances.size() / 2]));
  RecordProperty("eye_distance_tenth", std::to_string(distances[distances.size() / 10]));
  std::cout << map << ": eye from the target over " << looked << " frames: a tenth under "
            << distances[distances.size() / 10] << ", half under " << distances[distances.size() / 2] << "\n";
  EXPECT_TRUE(behind.empty()) << behind.size() << " frames of " << looked << " behind a wall, the first: "
                              << behind.front() << (behind.size() > 1 ? "\nthe last: " + behind.back() : "");
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothFloors, WellTurnRound, ::testing::Values("dun01_01_00.bmap", "dun01_02_00.bmap"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           const std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
