// The field camera at the old well's arches and posts: on both floors the
// hero stands at spots round every arch (the stairs' and the tower's gate)
// and post its chips draw, a pace or two off where he is not carried away,
// and the view is turned round him with a camera key. In no frame may what
// the picture draws (a pillar, a lintel, a block, a wall, a placed object)
// stand between the eye and the hero's body: the camera form holds what can
// stand there, while the body walks through the arches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Loop/TBattleLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "drawn_solids.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using drawn_solids::PlacedSolid;
using vorn_test::HeadlessGame;

constexpr int SettleFrames = 30;
constexpr int TurnFrames = 125;  // 3 degrees a frame: the whole way round
// The rings of spots round an arch's middle, the room a hero's body needs
// round a spot, and how far apart two spots must stand.
constexpr float Rings[] = {1.7f, 2.2f, 2.8f};
constexpr int SpotsARing = 12;
constexpr float BodyRoom = 0.6f, Apart = 1.0f;
// The hero's middle, which the eye must see.
constexpr float Middle = 0.9f;

// The name of a part without the number after it.
std::string KindOf(const std::string& part) { return part.substr(0, part.find_last_not_of("0123456789") + 1); }

// Where an arch or a post of the picture stands: the middle of its solids' places.
struct Arch {
  std::string where;
  D3DXVECTOR3 middle;
};

// Each arch or post part of each chip, in the world.
std::vector<Arch> ArchesOf(const std::vector<PlacedSolid>& drawn) {
  std::map<std::string, std::vector<D3DXVECTOR3>> parts;
  for (const PlacedSolid& placed : drawn) {
    const std::string kind = KindOf(placed.solid.part);
    if (kind != "arch" && kind != "post") continue;
    const D3DXVECTOR3 local(placed.solid.at[0], 0, placed.solid.at[2]);
    D3DXVECTOR3 at;
    D3DXVec3TransformCoord(&at, &local, &placed.world);
    parts[placed.what + " " + placed.solid.part + " at " + std::to_string(static_cast<int>(placed.world._41)) + "," +
          std::to_string(static_cast<int>(placed.world._43))]
        .push_back(at);
  }
  std::vector<Arch> arches;
  for (const auto& [where, points] : parts) {
    D3DXVECTOR3 sum(0, 0, 0);
    for (const D3DXVECTOR3& p : points) sum += p;
    arches.push_back({where, sum / static_cast<float>(points.size())});
  }
  return arches;
}

// Whether a hero set down at the spot stands on a chip's floor, clear of
// everything drawn there and out of the reach of the ways off the floor.
bool Clear(const vorn_tools::SampleGameSources& sources, const std::string& map, const std::vector<PlacedSolid>& drawn,
           const D3DXVECTOR3& spot) {
  const vorn_tools::ManifestEntry* entry = drawn_solids::FindEntry(sources.manifest, "map", map);
  const auto grid = vorn_tools::ChipMapGrid(*entry);
  const int c = static_cast<int>(std::floor(spot.x / 4)), r = static_cast<int>(std::floor(-spot.z / 4));
  if (r < 0 || c < 0 || r >= static_cast<int>(grid.size()) || c >= static_cast<int>(grid[r].size()) ||
      (grid[r][c] & 0xFF) == 0) {
    return false;
  }
  for (const PlacedSolid& solid : drawn) {
    if (drawn_solids::Inside(solid, {spot.x, 1.0f, spot.z}, BodyRoom)) return false;
  }
  return !drawn_solids::NearAWayOut(sources, map, spot, BodyRoom);
}

class WellArches : public ::testing::TestWithParam<const char*> {};

TEST_P(WellArches, TheHeroIsSeenAsTheViewTurnsRoundAtEveryArchAndPost) {
  const std::string map = GetParam();
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  HeadlessGame game;
  TBattleLoop* loop = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, map);
  ASSERT_NE(loop, nullptr) << game.Log();
  game.Step(10);
  TCharacter& hero = *loop->GetHeroCharacter();
  THeroStatus& status = *GetStatusManager()->GetHeroStatus();

  // What the picture draws, read from the chips' and the objects' lines (not
  // from the camera form under test); the torches on the walls hide nobody.
  std::vector<PlacedSolid> drawn = drawn_solids::ChipSolids(sources, map);
  for (const PlacedSolid& solid : drawn_solids::DrawnSolids(sources, map)) drawn.push_back(solid);
  std::erase_if(drawn, [](const PlacedSolid& solid) { return KindOf(solid.solid.part) == "torch"; });
  const std::vector<Arch> arches = ArchesOf(drawn);
  ASSERT_FALSE(arches.empty()) << "the arches of " << map;

  int looked = 0;
  std::vector<std::string> hidden;
  const auto keepAlive = [&] { status.SetHp(status.GetMaxHp()); };  // the slimes' blows end no turn
  for (const Arch& arch : arches) {
    std::vector<D3DXVECTOR3> spots;
    for (const float ring : Rings) {
      for (int k = 0; k < SpotsARing; ++k) {
        const float angle = static_cast<float>(k) * 6.2831853f / SpotsARing;
        const D3DXVECTOR3 spot(arch.middle.x + ring * std::cos(angle), 0, arch.middle.z + ring * std::sin(angle));
        const bool apart = std::all_of(spots.begin(), spots.end(), [&](const D3DXVECTOR3& taken) {
          return std::hypot(taken.x - spot.x, taken.z - spot.z) > Apart;
        });
        if (apart && Clear(sources, map, drawn, spot)) spots.push_back(spot);
      }
    }
    EXPECT_GE(spots.size(), 3u) << "spots a hero can stand on round " << arch.where;
    for (const D3DXVECTOR3& spot : spots) {
      ASSERT_TRUE(field_steps::TurnTheViewRound(game, hero, loop, spot, SettleFrames, TurnFrames, keepAlive, [&](int frame) {
        D3DXVECTOR3 eye;
        loop->GetFieldCamera()->GetEyePosition(&eye);  // a scene's end builds it anew
        const D3DXVECTOR3 body = hero.GetPosition() + D3DXVECTOR3(0, Middle, 0);
        ++looked;
        if (const PlacedSolid* solid = drawn_solids::Between(drawn, eye, body)) {
          std::ostringstream seen;
          seen << arch.where << ": the hero at (" << body.x << ", " << body.z << ") frame " << frame
               << ", the eye at (" << eye.x << ", " << eye.y << ", " << eye.z << ") behind " << solid->what << " "
               << solid->solid.part << " at (" << solid->solid.at[0] << ", " << solid->solid.at[1] << ", "
               << solid->solid.at[2] << ")";
          hidden.push_back(seen.str());
        }
      }));
    }
  }
  game.HoldButtons(0);
  EXPECT_GT(looked, static_cast<int>(arches.size()) * 3 * TurnFrames / 2) << "frames with the field camera's view";
  EXPECT_TRUE(hidden.empty()) << field_steps::FramesSaid(hidden, looked, "with the hero hidden");
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothFloors, WellArches, ::testing::ValuesIn(field_steps::WellFloors),
                         field_steps::MapTestName);

}  // namespace
