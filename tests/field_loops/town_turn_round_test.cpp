// The field camera along every building of both towns: the hero stands at
// spots beside each house, tree, the well, the town's edge walls and each
// facility (counters, stalls, the save point, the inn's house, the storage
// keeper's shed) that a player can walk away from, and the view is turned
// round him with a camera key. In no frame may the eye, or the view 0.4
// behind it, stand inside anything the picture draws (nor so near that the
// near plane at 0.1 cuts into it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Field/TBodyRegistry.h"
#include "Loop/TTownLoop.h"
#include "Map/TMapCollision.h"
#include "drawn_solids.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using drawn_solids::PlacedSolid;
using vorn_test::HeadlessGame;
using vorn_tools::Solid;
using vorn_tools::SolidKind;

// The near plane's corners lie this far from the view point.
constexpr float NearPlaneReach = 0.13f;
// How far from a solid's side the hero is set down, and how far he must
// stand from every other one.
constexpr float Beside = 0.9f, Clearance = 0.45f, Apart = 1.5f;
constexpr int SettleFrames = 20;
constexpr int TurnFrames = 125;  // 3 degrees a frame: the whole way round

// The body forms of the map: its mesh's and those of the objects it places.
std::vector<PlacedSolid> BodySolids(const vorn_tools::SampleGameSources& sources, const std::string& map) {
  std::vector<PlacedSolid> out;
  const vorn_tools::ManifestEntry* entry = drawn_solids::FindEntry(sources.manifest, "map", map);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  const std::string body = "0_" + entry->Option("mesh", "");
  for (const Solid& solid : drawn_solids::MeshSolids(sources.manifest, body)) {
    if (drawn_solids::StandsUp(solid)) out.push_back({solid, identity, body});
  }
  const auto& objects = GetEventManager()->GetEventObjects();
  for (const vorn_tools::BmapEventEntry& event : vorn_tools::MapEventEntries(*entry)) {
    const std::string mesh = drawn_solids::RecordCell(sources, event.pevFile, event.recordId, "BodyMesh");
    const auto object = objects.find(event.entryValue);
    if (mesh.empty() || object == objects.end()) continue;
    const D3DXMATRIX world = *object->second->GetFrame()->GetWorldMatrix();
    for (const Solid& solid : drawn_solids::MeshSolids(sources.manifest, mesh)) out.push_back({solid, world, mesh});
  }
  return out;
}

// Spots round a body solid: off the middle of each side and each corner of
// a box (every 8 units along a long one), round a cylinder at four points.
std::vector<D3DXVECTOR3> SpotsRound(const PlacedSolid& placed) {
  const Solid& s = placed.solid;
  std::vector<D3DXVECTOR3> local;
  if (s.kind == SolidKind::Box) {
    const float hx = s.size[0] * 0.5f + Beside, hz = s.size[2] * 0.5f + Beside;
    const int alongX = std::max(1, static_cast<int>(s.size[0] / 16)), alongZ = std::max(1, static_cast<int>(s.size[2] / 16));
    for (int i = 0; i <= 2 * alongX; ++i) {
      const float x = -hx + 2 * hx * i / (2 * alongX);
      local.push_back({s.at[0] + x, 0, s.at[2] - hz});
      local.push_back({s.at[0] + x, 0, s.at[2] + hz});
    }
    for (int i = 1; i < 2 * alongZ; ++i) {
      const float z = -hz + 2 * hz * i / (2 * alongZ);
      local.push_back({s.at[0] - hx, 0, s.at[2] + z});
      local.push_back({s.at[0] + hx, 0, s.at[2] + z});
    }
  } else {
    const float r = s.size[0] + Beside;
    for (const auto& [dx, dz] : {std::pair{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}}) {
      local.push_back({s.at[0] + dx * r, 0, s.at[2] + dz * r});
    }
  }
  std::vector<D3DXVECTOR3> out;
  for (const D3DXVECTOR3& p : local) {
    D3DXVECTOR3 world;
    D3DXVec3TransformCoord(&world, &p, &placed.world);
    world.y = 0;
    out.push_back(world);
  }
  return out;
}

// Whether a hero set down at the spot could walk away from it: some way of
// the eight round it takes him a few paces. A keeper's place behind his
// counter, closed round by its rails, is no spot a player stands at.
bool WalksAway(TMapCollision& world, const D3DXVECTOR3& spot, float radius) {
  for (int k = 0; k < 8; ++k) {
    const float a = k * 3.14159265f / 4;
    const D3DXVECTOR3 way(std::cos(a) * 2.0f, 0, std::sin(a) * 2.0f);
    TCollisionQuery query = MakeCollisionQuery({spot.x, radius, spot.z}, way, radius);
    query.flags = vornSDK::DX8::CollideFindGround;
    world.Collide(query);
    if (std::hypot(query.move.x, query.move.z) > 1.5f) return true;
  }
  return false;
}

struct Case {
  const char* map;
};

class TownTurnRound : public ::testing::TestWithParam<Case> {};

TEST_P(TownTurnRound, TheEyeAndTheViewStayOutOfEveryDrawnSolidAsTheViewTurnsRoundBesideEachBuilding) {
  const std::string map = GetParam().map;
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  HeadlessGame game;
  TTownLoop* town = field_steps::NewGameIn<TTownLoop>(game, SceneTown, map);
  ASSERT_NE(town, nullptr) << game.Log();
  game.Step(10);
  TCharacter& hero = *GetEventManager()->GetHero();
  const TCamera& camera = *town->GetFieldCamera();
  const std::vector<PlacedSolid> drawn = drawn_solids::DrawnSolids(sources, map);
  const std::vector<PlacedSolid> bodies = BodySolids(sources, map);
  ASSERT_GE(drawn.size(), 40u) << "the houses, trees, well, walls and facilities";

  std::vector<D3DXVECTOR3> spots;
  for (const PlacedSolid& body : bodies) {
    for (const D3DXVECTOR3& spot : SpotsRound(body)) {
      if (spot.x < 1 || spot.x > 63 || spot.z > -1 || spot.z < -63) continue;
      bool clear = !drawn_solids::NearAWalkInTrigger(sources, map, spot, 2.0f) &&
                   WalksAway(*GetCurrentBodyCollision(), spot, hero.GetRadius());
      for (const PlacedSolid& other : bodies) clear = clear && !drawn_solids::Inside(other, spot, Clearance);
      // Spots of neighbouring solids a pace apart stand for each other.
      for (const D3DXVECTOR3& taken : spots) clear = clear && std::hypot(taken.x - spot.x, taken.z - spot.z) > Apart;
      if (clear) spots.push_back(spot);
    }
  }
  ASSERT_GE(spots.size(), 30u);

  int looked = 0;
  std::vector<std::string> inside;
  for (const D3DXVECTOR3& spot : spots) {
    ASSERT_TRUE(field_steps::TurnTheViewRound(game, hero, town, spot, SettleFrames, TurnFrames, {}, [&](int frame) {
      D3DXVECTOR3 eye;
      camera.GetEyePosition(&eye);
      const D3DXVECTOR3 view = camera.GetViewNode()->GetPosition();
      for (const PlacedSolid& solid : drawn) {
        if (!drawn_solids::Inside(solid, eye, 0) && !drawn_solids::Inside(solid, view, NearPlaneReach)) continue;
        std::ostringstream seen;
        seen << "at (" << spot.x << ", " << spot.z << ") frame " << frame << ": the view at (" << view.x << ", "
             << view.y << ", " << view.z << ") is in " << solid.what << "'s solid at (" << solid.solid.at[0] << ", "
             << solid.solid.at[1] << ", " << solid.solid.at[2] << ")";
        inside.push_back(seen.str());
        break;
      }
      ++looked;
    }));
  }
  game.HoldButtons(0);
  EXPECT_GT(looked, 30 * TurnFrames / 2);
  EXPECT_TRUE(inside.empty()) << inside.size() << " frames of " << looked << ", the first: " << inside.front()
                              << (inside.size() > 1 ? "\nthe last: " + inside.back() : "");
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothTowns, TownTurnRound,
                         ::testing::Values(Case{"id_00.bmap"}, Case{"twn00f_00_00a.bmap"}, Case{"twn00f_00_00b.bmap"},
                                           Case{"twn00f_00_00c.bmap"}, Case{"twn00f_00_00d.bmap"},
                                           Case{"twn00f_00_00e.bmap"}, Case{"twn00f_00_00f.bmap"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.map;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
