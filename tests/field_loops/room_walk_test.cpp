// The sample's rooms as a player walks them: in every place of the room kit,
// every labyrinth floor too, the view turned round at spots along each wall
// and beside each block of rock keeps the camera's eye and the view node
// behind it inside the room's walls, under their tops and out of its
// furniture and rock (as its body form holds them); and the hero walks in
// from the door he arrives at, across to the people he came for, and back out
// through the door's way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Input/TButtonTracker.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornFrame.h"
#include "field_steps.h"
#include "sample_world/room_entries.h"
#include "sample_world/sample_game_writer.h"
#include "sample_world/sample_solids.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;
using vorn_tools::RoomPlan;
using vorn_tools::Solid;

// The scenes that start as the hero arrives are over: the informant's
// meeting and the chapter's last scene.
constexpr uint32_t InformantMet = 9201, FinaleSeen = 107;

struct Room {
  std::string map;
  RoomPlan plan;
  // What the eye must keep out of, from the body form (not the camera form
  // under test): its solids but the floor and the walls, the furniture and
  // a labyrinth's rock.
  std::vector<Solid> solids;
  bool labyrinth;  // its plan has blocks of rock with ways between them
};

// One map for every place of the kit the sample's maps are drawn with, each
// labyrinth floor its own.
std::vector<Room> Rooms() {
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  const std::map<std::string, vorn_tools::RoomPlace> places = vorn_tools::RoomPlaces(sources.manifest);
  std::vector<Room> rooms;
  std::set<std::string> stages;
  for (const auto& container : sources.manifest.containers) {
    for (const auto& entry : container.entries) {
      if (entry.kind != "map") continue;
      const std::string mesh = entry.Option("mesh", "");
      const auto place = places.find(mesh);
      if (place == places.end()) continue;
      if (!stages.insert(mesh + " " + entry.name.substr(0, 12)).second) continue;  // a stage copy
      const RoomPlan plan = vorn_tools::ManifestRoomPlan(*place->second.picture);
      // A labyrinth's rock is the kit's wall pieces, however its ways were laid.
      const bool rock = std::any_of(plan.pieces.begin(), plan.pieces.end(),
                                    [](const vorn_tools::RoomPiece& piece) { return piece.kind == "wall"; });
      Room room{entry.name, plan, vorn_tools::ManifestSolids(*place->second.body, "shapes"), rock};
      room.solids.erase(room.solids.begin(), room.solids.begin() + 5);  // the floor and the four walls
      rooms.push_back(room);
    }
  }
  return rooms;
}

// Whether the point lies in a solid of the body form: a box turned about the
// upright, or an upright cylinder (a barrel).
bool InsideBox(const Solid& box, const D3DXVECTOR3& p) {
  const float dx = p.x - box.at[0], dz = p.z - box.at[2];
  if (box.kind == vorn_tools::SolidKind::Cylinder) {
    return std::hypot(dx, dz) < std::max(box.size[0], box.size[2]) && p.y > box.at[1] && p.y < box.at[1] + box.size[1];
  }
  const float r = -box.turn[1] * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
  const float lx = c * dx + s * dz, lz = -s * dx + c * dz;
  return std::fabs(lx) < box.size[0] / 2 && std::fabs(p.y - box.at[1]) < box.size[1] / 2 &&
         std::fabs(lz) < box.size[2] / 2;
}

// Where the eye is wrong: outside the walls or over them, or in a solid.
std::string Misplaced(const Room& room, const D3DXVECTOR3& p) {
  const RoomPlan& plan = room.plan;
  if (p.x <= plan.x0 || p.x >= plan.x1 || p.z <= plan.z0 || p.z >= plan.z1) return "outside the walls";
  if (p.y >= plan.wallHeight || p.y <= 0) return "above the walls or under the floor";
  for (const Solid& solid : room.solids) {
    if (InsideBox(solid, p)) return "inside the solid at (" + std::to_string(solid.at[0]) + ", " + std::to_string(solid.at[2]) + ")";
  }
  return "";
}

// A spot a pace in from a wall that the hero can stand on, nearest to the
// wanted one along the wall.
bool FreeSpot(const Room& room, D3DXVECTOR3& spot, float alongX, float alongZ) {
  for (int step = 0; step < 40; ++step) {
    const float shift = (step % 2 == 0 ? 1.0f : -1.0f) * 0.25f * static_cast<float>((step + 1) / 2);
    const D3DXVECTOR3 p(spot.x + alongX * shift, 0.5f, spot.z + alongZ * shift);
    if (p.x < room.plan.x0 + 0.8f || p.x > room.plan.x1 - 0.8f || p.z < room.plan.z0 + 0.8f || p.z > room.plan.z1 - 0.8f) continue;
    bool clear = true;
    for (const Solid& solid : room.solids) {
      for (float ox : {-0.5f, 0.0f, 0.5f}) {
        for (float oz : {-0.5f, 0.0f, 0.5f}) clear &= !InsideBox(solid, D3DXVECTOR3(p.x + ox, 0.4f, p.z + oz));
      }
    }
    // Off the ways out, whose triggers stand before the doors.
    for (const vorn_tools::RoomDoor& door : room.plan.doors) {
      const bool acrossX = door.side == 'n' || door.side == 's';
      const float dx = acrossX ? door.along : (door.side == 'w' ? room.plan.x0 : room.plan.x1);
      const float dz = acrossX ? (door.side == 's' ? room.plan.z0 : room.plan.z1) : door.along;
      clear &= std::hypot(p.x - dx, p.z - dz) > 3.0f;
    }
    if (!clear) continue;
    spot = D3DXVECTOR3(p.x, 0, p.z);
    return true;
  }
  return false;
}

using Spots = std::vector<std::pair<D3DXVECTOR3, D3DXVECTOR3>>;  // a spot and the way along its wall

// A quarter and three quarters along each wall, a pace in from it.
Spots AlongTheWalls(const RoomPlan& p) {
  const float w = p.x1 - p.x0, d = p.z1 - p.z0;
  Spots spots;
  for (float share : {0.25f, 0.75f}) {
    spots.push_back({{p.x0 + w * share, 0, p.z1 - 0.9f}, {1, 0, 0}});
    spots.push_back({{p.x0 + w * share, 0, p.z0 + 0.9f}, {1, 0, 0}});
    spots.push_back({{p.x0 + 0.9f, 0, p.z0 + d * share}, {0, 0, 1}});
    spots.push_back({{p.x1 - 0.9f, 0, p.z0 + d * share}, {0, 0, 1}});
  }
  return spots;
}

// A pace out from the middle of each face of the blocks as tall as the walls
// (a labyrinth's rock, a hall's pillars).
Spots BesideTheBlocks(const Room& room) {
  Spots spots;
  for (const Solid& block : room.solids) {
    if (block.kind != vorn_tools::SolidKind::Box || block.size[1] < room.plan.wallHeight - 0.01f) continue;
    const float x = block.at[0], z = block.at[2], hx = block.size[0] / 2 + 0.9f, hz = block.size[2] / 2 + 0.9f;
    spots.push_back({{x, 0, z + hz}, {1, 0, 0}});
    spots.push_back({{x, 0, z - hz}, {1, 0, 0}});
    spots.push_back({{x - hx, 0, z}, {0, 0, 1}});
    spots.push_back({{x + hx, 0, z}, {0, 0, 1}});
  }
  return spots;
}

// The free spots of the candidates (each moved along its wall to where the
// hero can stand), at most `most` of them spread evenly over the list.
std::vector<D3DXVECTOR3> FreeSpots(const Room& room, const Spots& candidates, size_t most) {
  std::vector<D3DXVECTOR3> free;
  for (auto [spot, along] : candidates) {
    if (FreeSpot(room, spot, along.x, along.z)) free.push_back(spot);
  }
  if (free.size() <= most) return free;
  std::vector<D3DXVECTOR3> chosen;
  for (size_t k = 0; k < most; ++k) chosen.push_back(free[k * free.size() / most]);
  return chosen;
}

// The view turned round at each spot (a whole turn and a little more); the
// frames looked at. Every frame's eye and view node are kept in the room, out
// of its solids.
template <class Loop>
int TurnRoundAt(HeadlessGame& game, const Room& room, Loop* loop, const std::vector<D3DXVECTOR3>& spots) {
  TCharacter& hero = *GetEventManager()->GetHero();
  THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  const TCamera& camera = *loop->GetFieldCamera();
  const auto keepAlive = [&] { status.SetHp(status.GetMaxHp()); };  // a monster's blows end no turn
  int looked = 0;
  for (const D3DXVECTOR3& spot : spots) {
    int wrongFrames = 0;
    std::ostringstream first;
    EXPECT_TRUE(field_steps::TurnTheViewRound(game, hero, loop, spot, 30, 130, keepAlive, [&](int frame) {
      D3DXVECTOR3 eye;
      camera.GetEyePosition(&eye);
      const D3DXVECTOR3 view = camera.GetViewNode()->GetPosition();
      ++looked;
      for (const auto& [what, at] : {std::pair<const char*, D3DXVECTOR3>{"the eye", eye}, {"the view node", view}}) {
        const std::string wrong = Misplaced(room, at);
        if (wrong.empty()) continue;
        if (wrongFrames++ == 0) {
          first << "frame " << frame << ": " << what << " at (" << at.x << ", " << at.y << ", " << at.z << ") " << wrong;
        }
        break;
      }
    }));
    game.HoldButtons(0);
    EXPECT_EQ(wrongFrames, 0) << "the hero at (" << spot.x << ", " << spot.z << "), the first of them " << first.str();
    if (::testing::Test::HasFailure()) break;
  }
  return looked;
}

void EnterTown(HeadlessGame& game, const std::string& map, uint32_t entry) {
  field_steps::Request(game, SceneTown, map, entry);
  ASSERT_TRUE(field_steps::StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr; }, 30)) << map;
  game.Step(5);
}

TEST(RoomWalk, TheViewTurnedRoundAlongEveryWallOfEveryRoomKeepsTheEyeInsideIt) {
  const std::vector<Room> rooms = Rooms();
  const field_steps::DrawsUnrecorded unrecorded;
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  GetEventManager()->SetGlobalFlag(InformantMet, 1);
  GetEventManager()->SetGlobalFlag(FinaleSeen, 1);
  int looked = 0, places = 0;
  for (const Room& room : rooms) {
    if (room.labyrinth) continue;
    SCOPED_TRACE(room.map);
    ++places;
    EnterTown(game, room.map, 0);
    TTownLoop* town = game.FrontLoop<TTownLoop>();
    ASSERT_NE(town, nullptr);
    Spots spots = AlongTheWalls(room.plan);
    const Spots blocks = BesideTheBlocks(room);
    spots.insert(spots.end(), blocks.begin(), blocks.end());
    looked += TurnRoundAt(game, room, town, FreeSpots(room, spots, spots.size()));
    if (HasFailure()) break;
  }
  EXPECT_GE(places, 11);
  EXPECT_GT(looked, 11 * 6 * 130);
  EXPECT_EQ(game.Close(), 0);
}

// The labyrinth's floors, each entered as a dungeon floor is: the view
// turned round along its walls and beside its rock, at spots its own plan
// gives.
TEST(RoomWalk, TheViewTurnedRoundBesideTheRockOfEveryLabyrinthFloorKeepsTheEyeOnItsWays) {
  constexpr size_t SpotsAFloor = 6;  // spread over its walls and its rock
  const std::vector<Room> rooms = Rooms();
  const field_steps::DrawsUnrecorded unrecorded;
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  int floors = 0;
  for (const Room& room : rooms) {
    if (!room.labyrinth) continue;
    SCOPED_TRACE(room.map);
    ++floors;
    field_steps::Request(game, SceneDungeon, room.map, 0);
    ASSERT_TRUE(field_steps::StepUntil(game, [&] { return game.FrontLoop<TBattleLoop>() != nullptr; }, 30));
    game.Step(5);
    Spots spots = AlongTheWalls(room.plan);
    const Spots rock = BesideTheBlocks(room);
    spots.insert(spots.end(), rock.begin(), rock.end());
    const std::vector<D3DXVECTOR3> free = FreeSpots(room, spots, SpotsAFloor);
    EXPECT_EQ(free.size(), SpotsAFloor) << "spots a hero can stand on beside the rock";
    const int looked = TurnRoundAt(game, room, game.FrontLoop<TBattleLoop>(), free);
    EXPECT_GT(looked, static_cast<int>(free.size()) * 120) << "frames with the field camera's view";
    if (HasFailure()) break;
  }
  EXPECT_GE(floors, 3);
  EXPECT_EQ(game.Close(), 0);
}

// Walks toward the point until the hero is within reach of it or the map
// changes; whether he got there.
bool WalkTo(HeadlessGame& game, float x, float z, float reach, const std::string& map) {
  for (int frame = 0; frame < 600; ++frame) {
    TTownLoop* town = game.FrontLoop<TTownLoop>();
    if (town == nullptr || GetFieldManager()->GetCurrentField()->mapFile != map) return true;
    const D3DXVECTOR3 at = GetEventManager()->GetHero()->GetPosition();
    if (std::hypot(x - at.x, z - at.z) < reach) {
      game.HoldButtons(0);
      return true;
    }
    game.HoldButtons(field_steps::PadToward(*town->GetFieldCamera(), at, x, z));
    game.Step();
  }
  game.HoldButtons(0);
  return false;
}

struct WayIn {
  const char* map;
  uint32_t entry;       // where the door puts the hero
  float x, z;           // whom he came for
  float outX, outZ;     // the way out's trigger ("" below: no way out)
  const char* leadsTo;  // the map it leads to
};

TEST(RoomWalk, TheHeroWalksInFromTheDoorToThePeopleAndBackOutThroughIt) {
  const WayIn ways[] = {
      {"hus00f_01_00.bmap", 9, 31, -26.2f, 32, -41, "twn00f_00_00a.bmap"},        // the tavern's owner
      {"hus00f_02_00a.bmap", 2, 36.6f, -34, 32, -36, "dun01_01_00.bmap"},         // the inn's counter, the way down
      {"hus00f_03_00a.bmap", 1, 32, -38, 32, -24, "twn00f_00_00a.bmap"},          // across the storehouse
      {"hus00f_04_00a.bmap", 1, 32, -27.2f, 32, -40, "twn00f_00_00a.bmap"},       // エルオ at his desk
      {"hus00f_05_00.bmap", 1, 35, -29.4f, 32, -41, "id_00.bmap"},                // the blacksmith's counter
      {"hus00f_06_00a.bmap", 1, 32, -27.4f, 32, -40, "twn00f_00_00a.bmap"},       // ルシーノ at his desk
      {"hus00f_08_00.bmap", 1, 32, -27.4f, 32, -41, "twn00f_00_00a.bmap"},        // Shesti at her desk
      {"hus00f_09_00.bmap", 1, 32, -38, 32, -21, "id_00.bmap"},                   // the hill, the gate back
      {"hus00f_10_00.bmap", 1000, 32, -27.9f, 32, -41, "twn00f_00_00a.bmap"},     // the general
      {"hus00f_11_00.bmap", 0, 6.44f, -4.88f, 12.5f, -1, "id_00.bmap"},           // the informant
      {"id_07.bmap", 0, 6, -6, 0, 0, ""},                                          // the two at their table
  };
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  for (const WayIn& way : ways) {
    SCOPED_TRACE(way.map);
    GetEventManager()->SetGlobalFlag(InformantMet, 1);
    GetEventManager()->SetGlobalFlag(FinaleSeen, 1);
    EnterTown(game, way.map, way.entry);
    game.Step(20);
    ASSERT_EQ(GetFieldManager()->GetCurrentField()->mapFile, way.map);
    EXPECT_TRUE(WalkTo(game, way.x, way.z, 0.5f, way.map)) << "from the door to (" << way.x << ", " << way.z << ")";
    EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, way.map) << "no way out on the way in";
    if (*way.leadsTo == 0) continue;
    EXPECT_TRUE(WalkTo(game, way.outX, way.outZ, 0.2f, way.map));
    EXPECT_TRUE(field_steps::StepUntil(game, [&] { return GetFieldManager()->GetCurrentField()->mapFile == way.leadsTo; },
                                       300))
        << "the way out leads to " << way.leadsTo;
  }
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
