// The current camera and the field clock.
#include <gtest/gtest.h>

#include "Camera/CurrentCamera.h"
#include "Common/vornException.h"
#include "Global/FieldClock.h"
#include "support/game/headless_game.h"

namespace {

using vornSDK::DX8::CFrame;
using vornSDK::VTL::smart_ptr;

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

  smart_ptr<TCamera> camera(new TCamera(FrameAt("Camera", 0, 0, 0), FrameAt("Target", 3, 5, 4)));
  SetCurrentCamera(camera);
  EXPECT_EQ(camera.use_count(), 2);
  SetCurrentCamera(GetCurrentCamera());
  EXPECT_EQ(camera.use_count(), 2) << "making it current again changes nothing";
  ShakeCurrentCamera(1, 20, 2.0f, 0);
  EXPECT_EQ(camera->GetShakeKind(), 1);
  EXPECT_EQ(camera->GetShakeLength(), 20);
  EXPECT_EQ(camera->GetShakeFrame(), 0);
  EXPECT_FLOAT_EQ(camera->GetShakeStrength(), 2.6f);
  EXPECT_EQ(GetCameraDirection(&direction), &direction);
  EXPECT_FLOAT_EQ(direction.x, 0.6f) << "horizontal, normalised";
  EXPECT_FLOAT_EQ(direction.y, 0.0f);
  EXPECT_FLOAT_EQ(direction.z, 0.8f);
  EXPECT_EQ(GetCameraTarget().get(), camera->GetTargetNode().get());
  D3DXVECTOR3 eye;
  GetCameraPosition(&eye);
  EXPECT_EQ(eye, D3DXVECTOR3(0, 0, 0));
  // The shut-down releases it last.
  EXPECT_EQ(game.Close(), 0);
  EXPECT_EQ(camera.use_count(), 1);
}

TEST(FieldClock, AdvancesAndStartsOver) {
  ResetFieldClock();
  for (int i = 0; i < 3; ++i) AdvanceFieldClock();
  EXPECT_EQ(GetFieldClock(), 3u);
  ResetFieldClock();
  EXPECT_EQ(GetFieldClock(), 0u);
}

}  // namespace
