// The hero's feet on his shadow: on the tower's fifth floor, where the
// camera looks low over his back as he walks and runs away from it, the
// lowest point of his drawn figure (every part, in the frame of its motion
// the game shows) stays on the floor his shadow lies on, frame by frame;
// so does it while he walks back through the town. His body's height stays
// 0 all the while: a gap is the figure's, not the body's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "dx/dx8_3d/vornMeshPoseBuffer.h"
#include "field_steps.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;
using vornSDK::DX8::CMesh8;

constexpr uint32_t UpButton = 0x1, FastButton = 0x20;
// The shadow is lifted a little over the floor so that the two do not fight
// for the same pixels; feet within this of it stand on it.
constexpr float OnTheFloor = 0.03f;

// The lowest world height of the character's drawn parts as shown now.
float LowestDrawnPoint(TCharacter& character) {
  TCharacterModel& model = character.GetModel();
  const D3DXMATRIX& world = *model.GetVisualNode()->GetWorldMatrix();
  float lowest = FLT_MAX;
  for (uint32_t k = 0; k < TCharacterModel::PartCount; ++k) {
    CMesh8* part = model.GetPart(k);
    if (part == nullptr || !part->HasGeometry()) continue;
    const CMesh8 shown = part->SnapshotFrame(false, false, part->motion, part->frame, true);
    const vornSDK::DX8::CMeshPoseBuffer& poses = *shown.GetMeshData().poses;
    std::vector<vornSDK::DX8::MeshVertex> vertices(poses.GetVertexCount());
    std::memcpy(vertices.data(), poses.GetPose(0), vertices.size() * sizeof(vornSDK::DX8::MeshVertex));
    for (const auto& v : vertices) {
      D3DXVECTOR3 at;
      const D3DXVECTOR3 local(v.x, v.y, v.z);
      D3DXVec3TransformCoord(&at, &local, &world);
      lowest = std::min(lowest, at.y);
    }
  }
  return lowest;
}

struct Stride {
  int frames = 0, apart = 0;
  float worst = 0;
};

// Holds the buttons for the frames and measures, each frame, the gap between
// the lowest drawn point and the shadow's plane.
Stride Walk(HeadlessGame& game, TCharacter& hero, uint32_t buttons, int frames) {
  Stride stride;
  game.HoldButtons(buttons);
  for (int f = 0; f < frames; ++f) {
    game.Step(1);
    EXPECT_NEAR(hero.GetPosition().y, 0.0f, 0.001f) << "frame " << f;
    const float shadow = hero.GetModel().GetShadowNode()->GetWorldMatrix()->_42;
    const float gap = LowestDrawnPoint(hero) - shadow;
    stride.worst = std::max(stride.worst, std::abs(gap));
    stride.apart += std::abs(gap) > OnTheFloor ? 1 : 0;
    ++stride.frames;
  }
  game.HoldButtons(0);
  return stride;
}

TEST(HeroShadow, OnTheTowersFifthFloorHisFeetStayOnHisShadowAsHeWalksAndRunsAway) {
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game)) << game.Log();
  Request(game, SceneDungeon, "dun03_04_00.bmap", 0);
  ASSERT_TRUE(StepUntil(game, [&] { return game.FrontLoop<TBattleLoop>() != nullptr; }, 60)) << game.Log();
  game.Step(40);
  TCharacter& hero = *game.FrontLoop<TBattleLoop>()->GetHeroCharacter();
  for (uint32_t buttons : {UpButton, UpButton | FastButton}) {
    const Stride stride = Walk(game, hero, buttons, 45);
    EXPECT_EQ(stride.apart, 0) << "of " << stride.frames << " frames with buttons " << buttons
                               << " his lowest point stood off the shadow, at worst by " << stride.worst;
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(HeroShadow, InTheTownHisFeetStayOnHisShadowAsHeWalks) {
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game)) << game.Log();
  Request(game, SceneTown, TownMap, 0);
  ASSERT_TRUE(StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr; }, 60)) << game.Log();
  game.Step(40);
  TCharacter& hero = *GetEventManager()->GetHero();
  const Stride stride = Walk(game, hero, UpButton, 40);
  EXPECT_EQ(stride.apart, 0) << "of " << stride.frames << " frames his lowest point stood off the shadow, at worst by "
                             << stride.worst;
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
