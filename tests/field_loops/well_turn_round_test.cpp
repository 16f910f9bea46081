// The field camera in the old well: on both floors the hero stands a pace
// from the middle of every wall of every chip and of every face of a block
// standing on one, and the view is turned round him with a camera key. The
// eye keeps inside the rooms and ways: in no frame does the line from the
// point the camera looks at to its view pass through a wall the picture
// draws, nor does the view stand over a cell with no floor; and the ways are
// wide enough that, looking at him across one, the eye keeps back from him
// (but where an object placed on the floor stands across the way).
// The notice board of the first floor never hides the hero from the eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

constexpr float Chip = 4.0f;
constexpr float FromTheWall = 1.0f;
constexpr int SettleFrames = 30;
constexpr int TurnFrames = 125;  // 3 degrees a frame: the whole way round
// The frames in which the eye stands within 30 degrees of straight out from
// the hero's wall, across the way: there the camera has the way's width
// less the hero's pace and its own half unit for its distance (a way of
// four units leaves it 2.5, one of six 4.5), unless the way opens on a
// crossing behind him. Over half of those frames it keeps more than 4.
constexpr float AcrossTheWay = 0.866f;
constexpr float LeastAcross = 4.0f;
// How near the eye's sphere may come to what the camera form holds: its own
// radius and the kit's clearance.
constexpr float EyeRoom = 0.7f;

// One wall of a chip as drawn: the line along x (fixed z) or along z (fixed
// x) from `from` to `to`, `height` high.
struct Wall {
  bool alongX;
  float at, from, to, height;
};

// A spot a pace from a wall, and the way from that wall into the room.
struct Spot {
  D3DXVECTOR3 at, away;
};

struct Floor {
  std::vector<std::vector<bool>> hasFloor;  // [row][column]
  std::vector<Wall> walls;
  std::vector<Spot> spots;
  std::vector<Spot> blockSpots;  // a pace from the middle of a block's face
  std::vector<std::array<float, 4>> blocks;  // x0, z0, x1, z1
};

// Whether a hero set down at the point would stand in a block.
bool InABlock(const Floor& floor, const D3DXVECTOR3& p) {
  constexpr float Body = 0.5f;
  for (const auto& b : floor.blocks) {
    if (p.x > b[0] - Body && p.x < b[2] + Body && p.z > b[1] - Body && p.z < b[3] + Body) return true;
  }
  return false;
}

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
      // The blocks standing on the chip, as its body form holds them (not as
      // the camera form under test does): their four faces are walls too.
      const vorn_tools::ManifestEntry* body =
          drawn_solids::FindEntry(manifest, "mesh", "0_" + vorn_tools::ChipStem(set, grid[r][c]) + ".msh");
      const std::vector<vorn_tools::Solid> blocks = body != nullptr && body->Has("shapes")
                                                        ? vorn_tools::ManifestSolids(*body, "shapes")
                                                        : std::vector<vorn_tools::Solid>{};
      for (const vorn_tools::Solid& box : blocks) {
        if (box.kind != vorn_tools::SolidKind::Box || box.size[1] < 2) continue;
        const float cx = x0 + box.at[0], cz = z0 + box.at[2], hx = box.size[0] / 2, hz = box.size[2] / 2;
        const float top = box.at[1] + box.size[1] / 2;
        floor.walls.push_back({true, cz + hz, cx - hx, cx + hx, top});
        floor.walls.push_back({true, cz - hz, cx - hx, cx + hx, top});
        floor.walls.push_back({false, cx - hx, cz - hz, cz + hz, top});
        floor.walls.push_back({false, cx + hx, cz - hz, cz + hz, top});
        floor.blocks.push_back({cx - hx, cz - hz, cx + hx, cz + hz});
        floor.blockSpots.push_back({{cx, 0, cz + hz + FromTheWall}, {0, 0, 1}});
        floor.blockSpots.push_back({{cx, 0, cz - hz - FromTheWall}, {0, 0, -1}});
        floor.blockSpots.push_back({{cx - hx - FromTheWall, 0, cz}, {-1, 0, 0}});
        floor.blockSpots.push_back({{cx + hx + FromTheWall, 0, cz}, {1, 0, 0}});
      }
      for (const char side : chip->Option("walls", "")) {
        switch (side) {
          case 'n':
            floor.walls.push_back({true, z0, x0, x0 + Chip, height});
            floor.spots.push_back({{x0 + mid, 0, z0 - FromTheWall}, {0, 0, -1}});
            break;
          case 's':
            floor.walls.push_back({true, z0 - Chip, x0, x0 + Chip, height});
            floor.spots.push_back({{x0 + mid, 0, z0 - Chip + FromTheWall}, {0, 0, 1}});
            break;
          case 'w':
            floor.walls.push_back({false, x0, z0 - Chip, z0, height});
            floor.spots.push_back({{x0 + FromTheWall, 0, z0 - mid}, {1, 0, 0}});
            break;
          case 'e':
            floor.walls.push_back({false, x0 + Chip, z0 - Chip, z0, height});
            floor.spots.push_back({{x0 + Chip - FromTheWall, 0, z0 - mid}, {-1, 0, 0}});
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

// Whether an object placed on the floor stands within the eye's room of the
// way out from the target toward the eye, as far as the eye keeps back across
// a way: there the object, not the way's width, holds the eye nearer.
bool AnObjectAcross(const std::vector<drawn_solids::PlacedSolid>& objects, const D3DXVECTOR3& target,
                    const D3DXVECTOR3& eye) {
  const float flat = std::hypot(eye.x - target.x, eye.z - target.z);
  constexpr int Steps = 24;
  for (int i = 1; i <= Steps; ++i) {
    const float share = (LeastAcross + EyeRoom) * static_cast<float>(i) / (Steps * flat);
    for (const float y : {target.y, eye.y}) {
      const D3DXVECTOR3 p(target.x + (eye.x - target.x) * share, y, target.z + (eye.z - target.z) * share);
      for (const drawn_solids::PlacedSolid& object : objects) {
        if (drawn_solids::Inside(object, p, EyeRoom)) return true;
      }
    }
  }
  return false;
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
  std::vector<Spot> spots = floor.spots;
  for (const Spot& spot : floor.blockSpots) {
    if (!InABlock(floor, spot.at)) spots.push_back(spot);
  }
  std::vector<float> across;
  const std::vector<drawn_solids::PlacedSolid> objects = drawn_solids::DrawnSolids(sources, map);
  const auto keepAlive = [&] { status.SetHp(status.GetMaxHp()); };  // the slimes' blows end no turn
  for (const Spot& each : spots) {
    const D3DXVECTOR3 spot = each.at, away = each.away;
    if (drawn_solids::NearAWayOut(sources, map, spot, 0.6f)) continue;
    ASSERT_TRUE(field_steps::TurnTheViewRound(game, hero, loop, spot, SettleFrames, TurnFrames, keepAlive, [&](int frame) {
      const D3DXVECTOR3 target = camera.GetTargetNode()->GetPosition();
      const D3DXVECTOR3 view = camera.GetViewNode()->GetPosition();
      D3DXVECTOR3 eye;
      camera.GetEyePosition(&eye);
      const float flat = std::hypot(eye.x - target.x, eye.z - target.z);
      distances.push_back(flat);
      // The eye on the room's side, looking at the hero across the way.
      if (flat > 0.01f && ((eye.x - target.x) * away.x + (eye.z - target.z) * away.z) / flat > AcrossTheWay &&
          !AnObjectAcross(objects, target, eye)) {
        across.push_back(flat);
      }
      ++looked;
      bool out = !OverFloor(floor, view);
      for (const Wall& wall : floor.walls) out = out || Crosses(wall, target, view);
      if (!out) return;
      std::ostringstream seen;
      seen << "at (" << spot.x << ", " << spot.z << ") frame " << frame << ": the view at (" << view.x << ", "
           << view.y << ", " << view.z << ") from (" << target.x << ", " << target.y << ", " << target.z << ")";
      behind.push_back(seen.str());
    }));
  }
  game.HoldButtons(0);
  std::sort(distances.begin(), distances.end());
  RecordProperty("eye_distance_median", std::to_string(distances[distances.size() / 2]));
  RecordProperty("eye_distance_tenth", std::to_string(distances[distances.size() / 10]));
  std::cout << map << ": eye from the target over " << looked << " frames: a tenth under "
            << distances[distances.size() / 10] << ", half under " << distances[distances.size() / 2] << "\n";
  std::sort(across.begin(), across.end());
  ASSERT_GE(across.size(), 100u) << "frames with the eye across the way";
  const float acrossMedian = across[across.size() / 2], acrossTenth = across[across.size() / 10];
  RecordProperty("eye_across_median", std::to_string(acrossMedian));
  std::cout << map << ": across the way over " << across.size() << " frames: a tenth under " << acrossTenth
            << ", half under " << acrossMedian << "\n";
  EXPECT_GT(acrossMedian, LeastAcross) << "the eye, looking across a way at a hero a pace from its wall, keeps back";
  EXPECT_TRUE(behind.empty()) << field_steps::FramesSaid(behind, looked, "behind a wall");
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothFloors, WellTurnRound, ::testing::ValuesIn(field_steps::WellFloors),
                         field_steps::MapTestName);

// The notice board of the first floor keeps out of the camera's line: with
// the hero at spots round it, every one a hero can stand on, the view turned
// round him, the board never stands between the eye and his body.
TEST(WellBoard, TheHeroStaysInSightRoundTheNoticeBoard) {
  constexpr const char* Map = "dun01_01_00.bmap";
  constexpr uint32_t Board = 220;
  constexpr float Round = 1.6f, HeroRadius = 0.5f;
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  const Floor floor = ReadFloor(sources.manifest, Map);
  HeadlessGame game;
  TBattleLoop* loop = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, Map);
  ASSERT_NE(loop, nullptr) << game.Log();
  game.Step(10);
  TCharacter& hero = *loop->GetHeroCharacter();
  THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  const auto object = GetEventManager()->GetEventObjects().find(Board);
  ASSERT_NE(object, GetEventManager()->GetEventObjects().end());
  const D3DXVECTOR3 at = object->second->GetFrame()->GetPosition();
  std::vector<drawn_solids::PlacedSolid> board;
  for (const drawn_solids::PlacedSolid& solid : drawn_solids::DrawnSolids(sources, Map)) {
    if (solid.what == "board.msh") board.push_back(solid);
  }
  ASSERT_FALSE(board.empty());

  // Spots round the board where the hero's body fits: clear of the walls
  // and of the board itself.
  std::vector<D3DXVECTOR3> spots;
  for (int step = 0; step < 8; ++step) {
    const float angle = step * 3.14159265f / 4;
    const D3DXVECTOR3 spot(at.x + Round * std::cos(angle), 0, at.z + Round * std::sin(angle));
    bool fits = OverFloor(floor, spot) && !InABlock(floor, spot);
    for (const Wall& wall : floor.walls) {
      const float across = std::fabs((wall.alongX ? spot.z : spot.x) - wall.at);
      const float along = wall.alongX ? spot.x : spot.z;
      fits = fits && !(across < HeroRadius && along > std::min(wall.from, wall.to) && along < std::max(wall.from, wall.to));
    }
    for (const drawn_solids::PlacedSolid& solid : board) {
      fits = fits && !drawn_solids::Inside(solid, {spot.x, 1.0f, spot.z}, HeroRadius);
    }
    if (fits) spots.push_back(spot);
  }
  ASSERT_GE(spots.size(), 3u) << "spots round the board";

  int looked = 0;
  std::vector<std::string> hidden;
  const auto keepAlive = [&] { status.SetHp(status.GetMaxHp()); };
  for (const D3DXVECTOR3& spot : spots) {
    ASSERT_TRUE(field_steps::TurnTheViewRound(game, hero, loop, spot, SettleFrames, TurnFrames, keepAlive, [&](int frame) {
      D3DXVECTOR3 eye;
      loop->GetFieldCamera()->GetEyePosition(&eye);  // a scene's end builds it anew
      const D3DXVECTOR3 body = hero.GetPosition() + D3DXVECTOR3(0, 0.9f, 0);
      ++looked;
      if (drawn_solids::Between(board, eye, body) != nullptr) {
        std::ostringstream seen;
        seen << "at (" << spot.x << ", " << spot.z << ") frame " << frame << ": the eye at (" << eye.x << ", " << eye.y
             << ", " << eye.z << "), the hero at (" << body.x << ", " << body.z << ")";
        hidden.push_back(seen.str());
      }
    }));
  }
  game.HoldButtons(0);
  EXPECT_GT(looked, static_cast<int>(spots.size()) * TurnFrames / 2);
  EXPECT_TRUE(hidden.empty()) << field_steps::FramesSaid(hidden, looked, "with the board before the hero");
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
