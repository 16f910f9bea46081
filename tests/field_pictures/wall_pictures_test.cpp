// The tower's floors and the old well's drawn on the OpenGL device as the
// hero turns round at the arrival and at the far end of each hall, the camera
// swinging round behind him: every frame the game draws (the 3 x 3 draw cells
// round the hero) must be what the whole map draws from the same eye, so that
// no wall breaks into wedges or leaves black triangles at the edge of those
// cells; and where the frame shows the map's background, the whole map seen
// twice as far must show it too, so that no wall or floor is cut off where
// the far plane ends the view before the fog has hidden it. The frame of each
// place that differs most is kept as an artefact, with the whole map's. And
// every draw cell the game made of the floor holds only faces inside its own
// square: the fog, full where the view and the cells end, hides from these
// pictures the gap a face reaching out of its cell leaves, so the cells the
// frames are drawn from are looked at themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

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
// camera.
constexpr uint32_t SceneGates[] = {9302, 3, 4, 5, 6};

// Where the hero stands on a floor and turns round: its arrival, its far
// end, and on the second to fourth floors a place by a wall where the camera
// closes in on him and sees farther.
struct Spot {
  const char* map;
  const char* name;
  float x, z;
};

const Spot Spots[] = {
    {"dun03_00_01.bmap", "arrival", 33, -78},
    {"dun03_00_01.bmap", "far_end", 28, -60},
    {"dun03_00_02.bmap", "arrival", 110, -64},
    {"dun03_00_02.bmap", "by_the_north_wall", 107.1f, -60.4f},
    {"dun03_00_02.bmap", "far_end", 107, -102},
    {"dun03_02_00.bmap", "arrival", 80, -40},
    {"dun03_02_00.bmap", "by_the_west_wall", 79.1f, -63.4f},
    {"dun03_02_00.bmap", "far_end", 88, -115},
    {"dun03_03_00.bmap", "arrival", 86, -141},
    {"dun03_03_00.bmap", "far_end", 60, -102},
    {"dun03_03_00.bmap", "by_the_corridor_wall", 56.6f, -101.4f},
    {"dun03_04_00.bmap", "arrival", 40, -40},
    {"dun03_04_00.bmap", "far_end", 62, -44},
    {"dun01_01_00.bmap", "arrival", 3, -3},
    {"dun01_02_00.bmap", "arrival", 2, -2},
    {"dun01_02_00.bmap", "before_the_way_on", 5, -11},
};

// The game's back buffer, whose aspect the loop camera's projection takes.
constexpr int32_t ScreenWidth = 640, ScreenHeight = 480;

// The hero turns round in steps of a sixteenth of a turn.
constexpr int TurnSteps = 16;

// Pixels whose colour differs by more than a rasteriser's edge noise.
size_t DifferentPixels(const vorn_test::Picture& a, const vorn_test::Picture& b) {
  size_t different = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) different += vorn_test::PixelsDiffer(a.pixels[i], b.pixels[i], 24) ? 1 : 0;
  return different;
}

// Pixels where the first shows the background and the second something else.
size_t BackgroundCovered(const vorn_test::Picture& a, const vorn_test::Picture& b, D3DCOLOR background) {
  size_t covered = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    covered += !vorn_test::PixelsDiffer(a.pixels[i], background, 8) &&
                       vorn_test::PixelsDiffer(b.pixels[i], background, 24)
                   ? 1
                   : 0;
  }
  return covered;
}

// The frame drawn once more as it stands, the world not moved on.
vorn_test::Picture Redrawn(const HeadlessGame& game, TBattleLoop& floor) {
  floor.Draw();
  return game.ReadBackPicture();
}

// The same frame drawn with every draw cell the map did not hang as well:
// the whole map's picture from the same eye, seen as far as the game sees or
// `farther` times as far.
vorn_test::Picture RedrawnWithEveryCell(const HeadlessGame& game, TBattleLoop& floor, float farther = 1) {
  CCamera& camera = floor.GetViewCamera();
  const CViewFrustum planes = camera.GetFrustum();
  const float degrees = camera.GetFieldOfView() / 0.017453292f;
  camera.SetPerspective(planes.nearDistance, planes.farDistance * farther, degrees, ScreenWidth, ScreenHeight);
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
  camera.SetPerspective(planes.nearDistance, planes.farDistance, degrees, ScreenWidth, ScreenHeight);
  return whole;
}

// Every face of every draw cell of the map inside one cell's square (to a
// hundredth of a unit): its own, or the one beside it that it starts on the
// edge of (where a corner on the edge falls is a matter of rounding). A face
// reaching across an edge is drawn only with the cell its first corner lies
// in: wherever that cell is not hung round the hero, the neighbour it reaches
// into shows a gap.
void ExpectEveryCellsFacesInsideASquare(TIMap& map) {
  constexpr float Slack = 0.01f;
  const float side = map.GetCellWidth(), depth = map.GetCellDepth();
  // The square of cell (c, r) holds the point, grown by the slack.
  auto holds = [&](int32_t c, int32_t r, float x, float z) {
    const float x0 = map.GetGridOriginX() + static_cast<float>(c) * side;
    const float z0 = map.GetGridOriginZ() + static_cast<float>(r) * depth;
    return x >= x0 - Slack && x <= x0 + side + Slack && z >= z0 - Slack && z <= z0 + depth + Slack;
  };
  size_t faces = 0;
  for (int32_t r = 0; r < map.GetRows(); ++r) {
    for (int32_t c = 0; c < map.GetColumns(); ++c) {
      CMesh8* cell = map.GetDrawCell(c, r);
      if (!cell->HasGeometry()) continue;
      const CMeshData& data = cell->GetMeshData();
      const BYTE* pose = data.poses->GetPose(data.poses->FirstKeptPose());
      const size_t stride = data.poses->GetVertexSize();
      BYTE* locked = nullptr;
      ASSERT_TRUE(SUCCEEDED(data.indexBuffer->Lock(0, 0, &locked, D3DLOCK_READONLY)));
      const auto* indices = reinterpret_cast<const uint16_t*>(locked);
      size_t across = 0;
      std::string first;
      for (uint32_t face = 0; face < data.faceCount; ++face, ++faces) {
        D3DXVECTOR3 corners[3];
        for (int k = 0; k < 3; ++k) corners[k] = *reinterpret_cast<const D3DXVECTOR3*>(pose + indices[face * 3 + k] * stride);
        bool inOne = false;
        for (int32_t dr = -1; dr <= 1 && !inOne; ++dr) {
          for (int32_t dc = -1; dc <= 1 && !inOne; ++dc) {
            inOne = true;
            for (const D3DXVECTOR3& corner : corners) inOne = inOne && holds(c + dc, r + dr, corner.x, corner.z);
            inOne = inOne && holds(c, r, corners[0].x, corners[0].z);
          }
        }
        if (inOne) continue;
        if (across++ == 0) {
          first = "face " + std::to_string(face) + " from (" + std::to_string(corners[0].x) + ", " +
                  std::to_string(corners[0].z) + ")";
        }
      }
      data.indexBuffer->Unlock();
      EXPECT_EQ(across, 0u) << "draw cell (" << c << ", " << r << ") of side " << side << " holds " << across
                            << " faces reaching across a cell's edge, " << first;
    }
  }
  EXPECT_GT(faces, 0u) << "a floor without a drawn face";
}

// The hero faces the step's way and the camera swings round behind him;
// `frames` frames later.
void Face(HeadlessGame& game, TBattleLoop& floor, int step, int frames) {
  const float yaw = 2.0f * D3DX_PI * static_cast<float>(step) / TurnSteps;
  const D3DXVECTOR3 facing(std::sin(yaw), 0, std::cos(yaw));
  floor.GetHeroCharacter()->GetControl().SetDirection(facing);
  game.Step(1);
  floor.GetFieldCamera()->ResetBehind(floor.TargetMatrix(), TBattleLoop::BehindYaw(facing));
  game.Step(frames);
}

// The picture the game draws and the whole map's from the same eye, how
// many pixels the first lacks, and how many of its background pixels the
// whole map seen twice as far covers.
struct Comparison {
  vorn_test::Picture drawn, whole;
  size_t lacking = 0, cutOff = 0;
};

Comparison Compare(const HeadlessGame& game, TBattleLoop& floor) {
  Comparison comparison;
  comparison.drawn = Redrawn(game, floor);
  comparison.whole = RedrawnWithEveryCell(game, floor);
  comparison.lacking = DifferentPixels(comparison.drawn, comparison.whole);
  const D3DCOLOR background = 0xFF000000u | floor.GetMap().GetMapPart()->backgroundColor;
  comparison.cutOff = BackgroundCovered(comparison.drawn, RedrawnWithEveryCell(game, floor, 2), background);
  return comparison;
}

TEST(WallPictures, EachTowerAndWellFloorsWallsStandWholeAsTheHeroTurnsRoundAtItsArrivalAndItsFarEnd) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game)) << game.Log();
  for (uint32_t gate : SceneGates) GetEventManager()->SetGlobalFlag(gate, 1);
  std::string entered;
  for (const Spot& spot : Spots) {
    const std::string name = std::string(spot.map).substr(0, std::string(spot.map).find('.')) + "_" + spot.name;
    SCOPED_TRACE(name);
    if (entered != spot.map) {
      if (!entered.empty()) GetFieldManager()->LeaveMap();
      Request(game, SceneDungeon, spot.map, 0);
      game.Step(40);
      entered = spot.map;
      auto* floor = game.FrontLoop<TBattleLoop>();
      ASSERT_NE(floor, nullptr) << game.Log();
      ExpectEveryCellsFacesInsideASquare(floor->GetMap());
    }
    auto* floor = game.FrontLoop<TBattleLoop>();
    ASSERT_NE(floor, nullptr) << game.Log();
    floor->GetHeroCharacter()->SetPosition({spot.x, 0, spot.z});
    Face(game, *floor, 0, 1);
    // The frame of the turn that lacks most is kept.
    Comparison worst;
    int worstStep = 0;
    size_t mostCutOff = 0;
    int mostCutOffStep = 0;
    for (int step = 0; step < TurnSteps; ++step) {
      if (step > 0) Face(game, *floor, step, 1);
      ASSERT_EQ(game.FrontLoop<TBattleLoop>(), floor) << "the floor was left at step " << step;
      ASSERT_FALSE(GetEventManager()->IsBusy()) << "a scene took the camera at step " << step;
      Comparison comparison = Compare(game, *floor);
      if (comparison.cutOff > mostCutOff) {
        mostCutOff = comparison.cutOff;
        mostCutOffStep = step;
      }
      if (step == 0 || comparison.lacking > worst.lacking) {
        worst = std::move(comparison);
        worstStep = step;
      }
    }
    vorn_test::KeepPicture(worst.drawn, "walls_" + name + ".ppm");
    vorn_test::KeepPicture(worst.whole, "walls_" + name + "_whole.ppm");
    EXPECT_LT(worst.lacking, worst.drawn.pixels.size() / 500)
        << "facing " << worstStep << " sixteenths of a turn round, the 3 x 3 draw cells round the hero lack "
        << worst.lacking << " pixels of what the whole map shows (the artefacts walls_" << name
        << ".ppm and _whole.ppm)";
    EXPECT_LT(mostCutOff, worst.drawn.pixels.size() / 500)
        << "facing " << mostCutOffStep << " sixteenths of a turn round, " << mostCutOff
        << " pixels of the background show the map when it is seen twice as far: the far plane cuts off what the "
           "fog has not hidden";
  }
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
