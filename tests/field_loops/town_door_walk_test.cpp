// The towns' ways indoors as a player takes them: from a spot on the street
// the hero walks up to a door he sees drawn on a house, is taken into the
// room behind it only once he stands on its step, and coming back out
// through the room's way he stands on the street before the same door.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Loop/TTownLoop.h"
#include "field_steps.h"
#include "sample_world/sample_game_writer.h"
#include "sample_world/sample_solids.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;
using vorn_tools::ManifestDoor;

// The scenes that start as the hero arrives are over: the informant's
// meeting and the chapter's last scene.
constexpr uint32_t InformantMet = 9201, FinaleSeen = 107;

struct Point {
  float x, z;
};

struct DoorWay {
  const char* town;
  std::vector<Point> street;  // the way along the street from the town's arrival 0
  Point door;                 // the foot of the door he walks up to
  const char* room;           // the map behind it
  Point out;                  // the room's way back out
};

const std::string& MapName() { return GetFieldManager()->GetCurrentField()->mapFile; }

// Walks toward the point until the hero is within reach of it or the map
// changes; whether either came.
bool WalkTo(HeadlessGame& game, Point to, float reach, const std::string& map) {
  for (int frame = 0; frame < 900; ++frame) {
    TTownLoop* town = game.FrontLoop<TTownLoop>();
    if (town == nullptr || MapName() != map) return true;
    const D3DXVECTOR3 at = GetEventManager()->GetHero()->GetPosition();
    if (std::hypot(to.x - at.x, to.z - at.z) < reach) {
      game.HoldButtons(0);
      return true;
    }
    game.HoldButtons(field_steps::PadToward(*town->GetFieldCamera(), at, to.x, to.z));
    game.Step();
  }
  game.HoldButtons(0);
  return false;
}

// The drawn doors of the mesh the town map is drawn with.
std::vector<ManifestDoor> DrawnDoors(const std::string& town) {
  static const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  std::string mesh;
  for (const auto& container : sources.manifest.containers) {
    for (const auto& entry : container.entries) {
      if (entry.kind == "map" && entry.name == town) mesh = entry.Option("mesh", "");
    }
  }
  for (const auto& container : sources.manifest.containers) {
    for (const auto& entry : container.entries) {
      if (entry.kind == "mesh" && entry.name == mesh) return vorn_tools::ManifestDoors(entry, "shapes");
    }
  }
  return {};
}

// How far the point stands out before the door and aside of its middle.
void BeforeTheDoor(const ManifestDoor& door, const D3DXVECTOR3& at, float& out, float& aside) {
  const float dx = at.x - door.at[0], dz = at.z - door.at[2];
  const bool alongX = door.facing == 'n' || door.facing == 's';
  out = door.facing == 'n' ? dz : door.facing == 's' ? -dz : door.facing == 'e' ? dx : -dx;
  aside = std::fabs(alongX ? dx : dz);
}

const ManifestDoor* DoorAt(const std::vector<ManifestDoor>& doors, Point foot) {
  for (const ManifestDoor& door : doors) {
    if (std::hypot(door.at[0] - foot.x, door.at[2] - foot.z) < 0.01f) return &door;
  }
  return nullptr;
}

TEST(TownDoorWalk, TheHeroWalksUpToTheDoorHeSeesIsTakenInAndComesBackOutBeforeIt) {
  const DoorWay ways[] = {
      {"twn00f_00_00a.bmap", {}, {32, -12.5f}, "hus00f_08_00.bmap", {32, -41}},                    // the magic guild
      {"twn00f_00_00a.bmap", {{24, -28}}, {19, -25}, "hus00f_01_00.bmap", {32, -41}},              // the tavern
      {"twn00f_00_00a.bmap", {{24, -35}}, {18, -38.5f}, "hus00f_10_00.bmap", {32, -41}},           // the barracks
      {"twn00f_00_00a.bmap", {{25, -18}}, {20.5f, -21}, "hus00f_04_00a.bmap", {32, -40}},          // エルオ's room
      {"twn00f_00_00a.bmap", {{25, -18}, {17.5f, -18}}, {17.5f, -21}, "hus00f_06_00a.bmap", {32, -40}},          // ルシーノ's room
      {"twn00f_00_00a.bmap", {{35, -43}}, {32, -51}, "hus00f_03_00a.bmap", {32, -24}},             // the storehouse
      {"id_00.bmap", {{36, -30.5f}, {44, -31}, {44, -37.5f}}, {46, -40}, "hus00f_05_00.bmap", {32, -41}},                      // the forge
      {"id_00.bmap", {{25, -19}}, {20.5f, -21}, "hus00f_11_00.bmap", {12.5f, -1}},                 // the informant
  };
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  for (const DoorWay& way : ways) {
    SCOPED_TRACE(std::string(way.town) + " into " + way.room);
    const std::vector<ManifestDoor> doors = DrawnDoors(way.town);
    const ManifestDoor* door = DoorAt(doors, way.door);
    ASSERT_NE(door, nullptr) << "a door drawn at (" << way.door.x << ", " << way.door.z << ")";
    GetEventManager()->SetGlobalFlag(InformantMet, 1);
    GetEventManager()->SetGlobalFlag(FinaleSeen, 1);
    field_steps::Request(game, SceneTown, way.town, 0);
    ASSERT_TRUE(field_steps::StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr; }, 30));
    game.Step(20);
    ASSERT_EQ(MapName(), way.town);
    for (const Point& p : way.street) {
      ASSERT_TRUE(WalkTo(game, p, 0.5f, way.town)) << "along the street to (" << p.x << ", " << p.z << ")";
      ASSERT_EQ(MapName(), way.town) << "still in the street at (" << p.x << ", " << p.z << ")";
    }
    // Straight at the door, until the way in takes him.
    const float outX = door->facing == 'e' ? 1.0f : door->facing == 'w' ? -1.0f : 0.0f;
    const float outZ = door->facing == 'n' ? 1.0f : door->facing == 's' ? -1.0f : 0.0f;
    float out = 0, aside = 0;
    D3DXVECTOR3 last = GetEventManager()->GetHero()->GetPosition();
    for (int frame = 0; frame < 900 && MapName() == way.town; ++frame) {
      TTownLoop* town = game.FrontLoop<TTownLoop>();
      if (town != nullptr) {
        last = GetEventManager()->GetHero()->GetPosition();
        game.HoldButtons(field_steps::PadToward(*town->GetFieldCamera(), last, way.door.x + outX * 0.2f,
                                                way.door.z + outZ * 0.2f));
      }
      game.Step();
    }
    game.HoldButtons(0);
    ASSERT_TRUE(field_steps::StepUntil(game, [&] { return MapName() == way.room; }, 300)) << "the door leads in";
    BeforeTheDoor(*door, last, out, aside);
    EXPECT_GT(out, 0.0f) << "taken in before the door";
    EXPECT_LT(out, 3.0f) << "taken in only at the door's step, not on the street before it";
    EXPECT_LT(aside, 1.4f) << "taken in at the door, not anywhere along the house";
    game.Step(20);
    ASSERT_TRUE(WalkTo(game, way.out, 0.2f, way.room));
    ASSERT_TRUE(field_steps::StepUntil(game, [&] { return MapName().starts_with(std::string(way.town).substr(0, 12)); },
                                       300))
        << "the room's way out leads back into the town";
    ASSERT_TRUE(field_steps::StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr; }, 60));
    game.Step(5);
    BeforeTheDoor(*door, GetEventManager()->GetHero()->GetPosition(), out, aside);
    EXPECT_GT(out, 1.0f) << "back out on the street";
    EXPECT_LT(out, 4.0f) << "back out before the door he went in by";
    EXPECT_LT(aside, 0.5f) << "back out before the door he went in by";
  }
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
