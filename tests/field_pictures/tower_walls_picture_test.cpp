// The tower's floors drawn on the OpenGL device from the hero's arrival and
// from the far end of each hall: what the game draws (the 3 x 3 draw cells
// round the hero) must be what the whole map would draw, so that no wall
// breaks into wedges or leaves black triangles at the edge of those cells.
// Both pictures of each place are kept as artefacts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Loop/TBattleLoop.h"
#include "field_loops/field_steps.h"
#include "support/golden_picture.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;
using namespace vornSDK;
using namespace vornSDK::DX8;

// The story scenes' gates on the tower's floors (the ambush, the Guardian,
// the tremor, the band leader, the demon): set, so that no scene takes the
// camera on arrival.
constexpr uint32_t SceneGates[] = {9302, 3, 4, 5, 6};

struct Place {
  const char* name;
  float x, z;        // where the hero stands
  float dx, dz;      // where he faces
};

struct Floor {
  const char* map;
  Place farEnd;  // the arrival is the map's entry 0
};

const Floor Floors[] = {
    {"dun03_00_01.bmap", {"far", 33, -61, 0, -1}},
    {"dun03_00_02.bmap", {"far", 110, -99, 0, 1}},
    {"dun03_02_00.bmap", {"far", 88, -115, 0, 1}},
    {"dun03_03_00.bmap", {"far", 60, -102, 0, -1}},
    {"dun03_04_00.bmap", {"far", 62, -44, -1, 0}},
};

vorn_test::Picture Screen(const HeadlessGame& game) {
  vorn_test::Picture picture;
  picture.pixels = game.ReadBackBuffer(&picture.width, &picture.height);
  return picture;
}

void Keep(const vorn_test::Picture& picture, const std::string& name) {
  if (const char* artefacts = std::getenv("VORN_TEST_ARTIFACTS"); artefacts && *artefacts) {
    vorn_test::WritePicture(std::string(artefacts) + "/" + name, picture);
  }
}

// Pixels whose colour differs by more than a rasteriser's edge noise.
size_t DifferentPixels(const vorn_test::Picture& a, const vorn_test::Picture& b) {
  size_t different = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      if (std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) - static_cast<int>((b.pixels[i] >> shift) & 0xFF)) >
          24) {
        ++different;
        break;
      }
    }
  }
  return different;
}

// The frame drawn once more as it stands, the world not moved on.
vorn_test::Picture Redrawn(const HeadlessGame& game, TBattleLoop& floor) {
  floor.Draw();
  return Screen(game);
}

// The same frame drawn with every draw cell the map did not hang as well:
// the whole map's picture from the same eye.
vorn_test::Picture RedrawnWithEveryCell(const HeadlessGame& game, TBattleLoop& floor) {
  TIMap& map = floor.GetMap();
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  VTL::smart_ptr<CFrame> rest = CreateFrame("RestOfTheMap", identity);
  const auto& visible = map.GetVisibleCells();
  for (int32_t r = 0; r < map.GetRows(); ++r) {
    for (int32_t c = 0; c < map.GetColumns(); ++c) {
      bool hung = false;
      for (const auto& [column, row] : visible) hung |= column == c && row == r;
      CMesh8* cell = map.GetDrawCell(c, r);
      if (!hung && cell->HasGeometry()) rest->GetMeshes().push_back(*cell);
    }
  }
  map.GetRootNode()->AddChild(rest);
  rest->SetDirty();
  vorn_test::Picture whole = Redrawn(game, floor);
  map.GetRootNode()->RemoveChild(rest.get());
  return whole;
}

// The hero stands and faces as the place says, the camera behind him.
void StandAt(HeadlessGame& game, TBattleLoop& floor, const Place& place) {
  TCharacter& hero = *floor.GetHeroCharacter();
  const D3DXVECTOR3 facing(place.dx, 0, place.dz);
  hero.SetPosition({place.x, 0, place.z});
  hero.GetControl().SetDirection(facing);
  game.Step(2);
  floor.GetFieldCamera()->ResetBehind(floor.TargetMatrix(), TBattleLoop::BehindYaw(facing));
  game.Step(30);
}

// The picture the game draws matches the whole map's from the same eye.
void ExpectWallsWhole(const HeadlessGame& game, TBattleLoop& floor, const std::string& view) {
  const vorn_test::Picture drawn = Redrawn(game, floor);
  const vorn_test::Picture whole = RedrawnWithEveryCell(game, floor);
  Keep(drawn, "tower_walls_" + view + ".ppm");
  Keep(whole, "tower_walls_" + view + "_whole.ppm");
  EXPECT_LT(DifferentPixels(drawn, whole), drawn.pixels.size() / 500)
      << view << ": the 3 x 3 draw cells round the hero lack what the whole map shows (see the artefacts "
      << "tower_walls_" << view << ".ppm and its _whole.ppm)";
}

TEST(TowerWallPictures, EachFloorsWallsStandWholeFromTheArrivalAndFromTheFarEnd) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game)) << game.Log();
  for (uint32_t gate : SceneGates) GetEventManager()->SetGlobalFlag(gate, 1);
  for (const Floor& floorCase : Floors) {
    SCOPED_TRACE(floorCase.map);
    Request(game, SceneDungeon, floorCase.map, 0);
    game.Step(40);
    auto* floor = game.FrontLoop<TBattleLoop>();
    ASSERT_NE(floor, nullptr) << game.Log();
    ASSERT_FALSE(GetEventManager()->IsBusy()) << "a scene took the arrival";
    const std::string stem = std::string(floorCase.map).substr(0, std::string(floorCase.map).find('.'));
    ExpectWallsWhole(game, *floor, stem + "_arrival");
    StandAt(game, *floor, floorCase.farEnd);
    ExpectWallsWhole(game, *floor, stem + "_" + floorCase.farEnd.name);
    GetFieldManager()->LeaveMap();
  }
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
