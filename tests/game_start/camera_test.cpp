// The current camera and the field clock.
#include <gtest/gtest.h>

#include "Camera/CurrentCamera.h"
#include "Common/vornException.h"
#include "Global/FieldClock.h"
#include "Map/TMapCollision.h"
#include "support/game/headless_game.h"

namespace {

using vornSDK::DX8::CFrame;
using vornSDK::VTL::smart_ptr;

// Puts a camera into the game's single current slot and checks that the free camera functions act
// on it, then tests the global field clock. The slot starts empty after the game's start, shares
// ownership of the camera once set, and gives it up when the game closes. FrameAt builds the named
// nodes, moved but not rotated, from which the camera takes its view and target.
smart_ptr<CFrame> FrameAt(const char* name, float x, float y, float z) {
  D3DXMATRIX matrix;
  D3DXMatrixTranslation(&matrix, x, y, z);
  return vornSDK::DX8::CreateFrame(name, matrix);
}

TEST(CurrentCamera, ShakesOnlyWhenThereIsOneAndForwardsToIt) {
  vorn_test::HeadlessGame game;
  ASSERT_TRUE(game.Start());
  ShakeCurrentCamera(1, 20, 2.0f);  // none yet: harmless
  D3DXVECTOR3 direction;
  EXPECT_THROW(GetCameraDirection(&direction), vornSDK::Common::CNullPointerException);
  EXPECT_THROW(GetCameraTarget(), vornSDK::Common::CNullPointerException);

  // An empty camera world: the camera only places its eye when it is built.
  smart_ptr<TMapCollision> world(
      new TMapCollision(smart_ptr<vornSDK::DX8::CCollisionMesh>(new vornSDK::DX8::CCollisionMesh), 2.5f, 2.5f));
  // Declared before the camera that receives its address, so it is destroyed after it.
  vornSDK::DX8::CCamera sdkCamera;
  smart_ptr<TCamera> camera(new TCamera(FrameAt("Camera", 0, 0, 0), FrameAt("Target", 3, 5, 4), &sdkCamera,
                                        TCamera::NearDistance, TCamera::FarDistance, TCamera::NearElevation,
                                        TCamera::FarElevation, world));
  SetCurrentCamera(camera);
  // One reference is the local pointer, the other the current slot.
  EXPECT_EQ(camera.use_count(), 2);
  SetCurrentCamera(GetCurrentCamera());
  EXPECT_EQ(camera.use_count(), 2) << "making it current again changes nothing";
  ShakeCurrentCamera(1, 20, 2.0f, 0);
  EXPECT_EQ(camera->GetShakeKind(), 1);
  EXPECT_EQ(camera->GetShakeLength(), 20);
  EXPECT_EQ(camera->GetShakeFrame(), 0);
  EXPECT_FLOAT_EQ(camera->GetShakeStrength(), 2.6f);
  EXPECT_EQ(GetCameraDirection(&direction), &direction);
  // From (0, 0, 0) to (3, 5, 4) the height is dropped, leaving (3, 0, 4) of length 5, hence 0.6
  // and 0.8.
  EXPECT_FLOAT_EQ(direction.x, 0.6f) << "horizontal, normalised, from the view node";
  EXPECT_FLOAT_EQ(direction.y, 0.0f);
  EXPECT_FLOAT_EQ(direction.z, 0.8f);
  EXPECT_EQ(GetCameraTarget().get(), camera->GetTargetNode().get());
  D3DXVECTOR3 eye, own;
  GetCameraPosition(&eye);
  camera->GetEyePosition(&own);
  EXPECT_EQ(eye, own);
  const D3DXVECTOR3 fromTarget = eye - D3DXVECTOR3(3, 5, 4);
  EXPECT_NEAR(D3DXVec3Length(&fromTarget), TCamera::NearDistance, 1e-4f) << "the eye placed at the near distance";
  // The shut-down releases it last.
  EXPECT_EQ(game.Close(), 0);
  // Only the local pointer is left, which shows that closing the game emptied the slot.
  EXPECT_EQ(camera.use_count(), 1);
}

TEST(FieldClock, AdvancesAndStartsOver) {
  // The clock is global and may already have been advanced, so the test can't assume it starts at
  // 0.
  ResetFieldClock();
  for (int i = 0; i < 3; ++i) AdvanceFieldClock();
  EXPECT_EQ(GetFieldClock(), 3u);
  ResetFieldClock();
  EXPECT_EQ(GetFieldClock(), 0u);
}

}  // namespace
