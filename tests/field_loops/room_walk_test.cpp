// The sample's rooms as a player walks them: in every place of the room kit
// the view turned round at spots along each wall keeps the camera's eye and
// the view node behind it inside the room's walls, under their tops and out
// of its furniture; and the hero walks in from the door he arrives at, across
// to the people he came for, and back out through the door's way.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Input/TButtonTracker.h"
#include "Loop/TTownLoop.h"
#include "dx/dx8_3d/vornFrame.h"
#include "field_steps.h"
#include "sample_world/room_manifest.h"
#include "sample_world/sample_game_writer.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;
using vorn_tools::RoomPlan;
using vorn_tools::Solid;

constexpr uint32_t CameraLeft = 0x200;
// The scenes that start as the hero arrives are over: the informant's
// meeting and the chapter's last scene.
constexpr uint32_t InformantMet = 9201, FinaleSeen = 107;

struct Room {
  std::string map;
  RoomPlan plan;
  std::vector<Solid> camera;  // the camera form's solids but the floor and the walls
};

// One map for every place of the kit the sample's maps are drawn with.
std::vector<Room> Rooms() {
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  std::vector<const vorn_tools::ManifestEntry*> places;
  for (const auto& container : sources.manifest.containers) {
    for (const auto& entry : container.entries) {
      if (entry.kind == "mesh" && entry.Option("shape", "") == "place" && entry.Option("form", "") == "camera") {
        places.push_back(&entry);
      }
    }
  }
  std::vector<Room> rooms;
  for (const auto* place : places) {
    for (const auto& container : sources.manifest.containers) {
      for (const auto& entry : container.entries) {
        if (entry.kind != "map" || "1_" + entry.Option("mesh", "") != place->name) continue;
        if (!rooms.empty() && rooms.back().map.substr(0, 12) == entry.name.substr(0, 12)) continue;  // a stage copy
        Room room{entry.name, vorn_tools::ManifestRoomPlan(*place), vorn_tools::ManifestRoomSolids(*place)};
        room.camera.erase(room.camera.begin(), room.camera.begin() + 5);  // the floor and the four walls
        rooms.push_back(room);
      }
    }
  }
  return rooms;
}

bool InsideBox(const Solid& box, const D3DXVECTOR3& p) {
  const float r = -box.turn[1] * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
  const float dx = p.x - box.at[0], dz = p.z - box.at[2];
  const float lx = c * dx + s * dz, lz = -s * dx + c * dz;
  return std::fabs(lx) < box.size[0] / 2 && std::fabs(p.y - box.at[1]) < box.size[1] / 2 &&
         std::fabs(lz) < box.size[2] / 2;
}

// Where the eye is wrong: outside the walls or over them, or in a solid.
std::string Misplaced(const Room& room, const D3DXVECTOR3& p) {
  const RoomPlan& plan = room.plan;
  if (p.x <= plan.x0 || p.x >= plan.x1 || p.z <= plan.z0 || p.z >= plan.z1) return "outside the walls";
  if (p.y >= plan.wallHeight || p.y <= 0) return "above the walls or under the floor";
  for (const Solid& solid : room.camera) {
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
    for (const Solid& solid : room.camera) {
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

void EnterTown(HeadlessGame& game, const std::string& map, uint32_t entry) {
  field_steps::Request(game, SceneTown, map, entry);
  ASSERT_TRUE(field_steps::StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr; }, 30)) << map;
  game.Step(5);
}

TEST(RoomWalk, TheViewTurnedRoundAlongEveryWallOfEveryRoomKeepsTheEyeInsideIt) {
  const std::vector<Room> rooms = Rooms();
  ASSERT_GE(rooms.size(), 11u);
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  GetEventManager()->SetGlobalFlag(InformantMet, 1);
  GetEventManager()->SetGlobalFlag(FinaleSeen, 1);
  int looked = 0;
  for (const Room& room : rooms) {
    SCOPED_TRACE(room.map);
    EnterTown(game, room.map, 0);
    TTownLoop* town = game.FrontLoop<TTownLoop>();
    ASSERT_NE(town, nullptr);
    TCharacter& hero = *GetEventManager()->GetHero();
    const TCamera& camera = *town->GetFieldCamera();
    const RoomPlan& p = room.plan;
    const float w = p.x1 - p.x0, d = p.z1 - p.z0;
    // A quarter and three quarters along each wall, a pace in from it.
    std::vector<std::pair<D3DXVECTOR3, D3DXVECTOR3>> spots;  // the spot and the way along its wall
    for (float share : {0.25f, 0.75f}) {
      spots.push_back({{p.x0 + w * share, 0, p.z1 - 0.9f}, {1, 0, 0}});
      spots.push_back({{p.x0 + w * share, 0, p.z0 + 0.9f}, {1, 0, 0}});
      spots.push_back({{p.x0 + 0.9f, 0, p.z0 + d * share}, {0, 0, 1}});
      spots.push_back({{p.x1 - 0.9f, 0, p.z0 + d * share}, {0, 0, 1}});
    }
    for (auto [spot, along] : spots) {
      if (!FreeSpot(room, spot, along.x, along.z)) continue;
      hero.SetPosition(spot);
      game.Step(30);
      game.HoldButtons(CameraLeft);
      // Three degrees a frame: a whole turn and a little more.
      for (int frame = 0; frame < 130; ++frame) {
        game.Step();
        ASSERT_EQ(game.FrontLoop<TTownLoop>(), town) << "the turn stays in the room";
        D3DXVECTOR3 eye;
        camera.GetEyePosition(&eye);
        const D3DXVECTOR3 view = camera.GetViewNode()->GetPosition();
        for (const auto& [what, at] : {std::pair<const char*, D3DXVECTOR3>{"the eye", eye}, {"the view node", view}}) {
          const std::string wrong = Misplaced(room, at);
          ASSERT_EQ(wrong, "") << "the hero at (" << spot.x << ", " << spot.z << "), frame " << frame << ": " << what
                               << " at (" << at.x << ", " << at.y << ", " << at.z << ")";
        }
        ++looked;
      }
      game.HoldButtons(0);
    }
  }
  EXPECT_GT(looked, 11 * 6 * 130);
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
