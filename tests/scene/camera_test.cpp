// The camera: its view from a frame, its projection, the frustum it keeps and
// world points on the viewport or the virtual screen.
#include <gtest/gtest.h>
#include <platform/d3d8_testing.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "scene_helpers.h"
#include "support/d3d_present.h"

using namespace vornSDK;
using namespace vornSDK::DX8;
using namespace scene_test;

namespace {

// Compares the raw bits of all sixteen floats, so 0.0 and -0.0 count as different and a result
// that is merely close fails. It suits matrices that must be copied or computed by exactly the
// same steps.
bool SameBytes(const D3DXMATRIX& a, const D3DXMATRIX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Camera, StartsWithIdentitiesAndAnOpenFrustum) {
  CCamera camera;
  EXPECT_TRUE(SameBytes(camera.GetViewMatrix(), Identity()));
  EXPECT_TRUE(SameBytes(camera.GetCameraWorldMatrix(), Identity()));
  EXPECT_TRUE(SameBytes(camera.GetProjectionMatrix(), Identity()));
  EXPECT_TRUE(SameBytes(camera.GetViewProjectionMatrix(), Identity()));
  // Until SetPerspective is called the field of view is 0 and the frustum runs from 0 to FLT_MAX,
  // so no distance limit applies yet.
  EXPECT_EQ(camera.GetFieldOfView(), 0.0f);
  EXPECT_EQ(camera.GetFrustum().nearDistance, 0.0f);
  EXPECT_EQ(camera.GetFrustum().farDistance, FLT_MAX);
}

TEST(Camera, SetPerspectiveGivesTheLeftHandedProjection) {
  CCamera camera;
  camera.SetPerspective(1.0f, 100.0f, 45.0f, 640, 480);
  // The angle goes in as degrees and is kept in radians: 45 * pi / 180 = 0.7853982.
  EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 0.7853982f);
  // The width angle is the field of view scaled by height over width, here 0.7853982 * 480 / 640 =
  // 0.5890486.
  EXPECT_FLOAT_EQ(camera.GetWidthAngle(), 0.7853982f * 480.0f / 640.0f);
  D3DXMATRIX expected;
  D3DXMatrixPerspectiveFovLH(&expected, camera.GetFieldOfView(), 1.3333334f, 1.0f, 100.0f);
  EXPECT_TRUE(Near(camera.GetProjectionMatrix(), expected, 0.0f));
  // In this projection _22 is cot(fov / 2) and _11 is the same value divided by the aspect ratio,
  // so their quotient gives back 640 / 480.
  EXPECT_FLOAT_EQ(camera.GetProjectionMatrix()._22 / camera.GetProjectionMatrix()._11, 1.3333334f);
  // The view is still the identity, so the combined matrix must equal the projection bit for bit.
  EXPECT_TRUE(SameBytes(camera.GetViewProjectionMatrix(), camera.GetProjectionMatrix()));
  EXPECT_EQ(camera.GetFrustum().nearDistance, 1.0f);
  EXPECT_EQ(camera.GetFrustum().farDistance, 100.0f);

  // Repeating the call with the same arguments must not change a single bit of either matrix, so
  // nothing may accumulate from one call to the next.
  const D3DXMATRIX before = camera.GetViewProjectionMatrix();
  camera.SetPerspective(1.0f, 100.0f, 45.0f, 640, 480);
  EXPECT_TRUE(SameBytes(camera.GetProjectionMatrix(), expected));
  EXPECT_TRUE(SameBytes(camera.GetViewProjectionMatrix(), before));
}

TEST(Camera, UpdateTakesTheViewFromTheFrame) {
  CCamera camera;
  camera.SetPerspective(1.0f, 100.0f, 45.0f, 640, 480);
  // With row vectors the left factor applies first: the eye turns to face +x and is then moved to
  // (0, 0, -10). The other order would swing the position around the origin as well.
  auto eye = CreateFrame("Camera", RotationY(90.0f) * Translation(0.0f, 0.0f, -10.0f));
  ASSERT_TRUE(camera.Update(*eye));
  D3DXMATRIX view;
  D3DXMatrixInverse(&view, nullptr, eye->GetWorldMatrix());
  EXPECT_TRUE(SameBytes(camera.GetViewMatrix(), view));
  EXPECT_TRUE(SameBytes(camera.GetCameraWorldMatrix(), *eye->GetWorldMatrix()));
  EXPECT_TRUE(Near(camera.GetViewProjectionMatrix(), view * camera.GetProjectionMatrix(), 0.0f));
  EXPECT_TRUE(Near(camera.GetFrustum().origin, D3DXVECTOR3(0.0f, 0.0f, -10.0f)));
  EXPECT_TRUE(Near(camera.GetFrustum().forward, D3DXVECTOR3(1.0f, 0.0f, 0.0f)));
  // This point lies 50 units straight ahead along +x, between the near distance 1 and the far
  // distance 100. The next one is 50 units off along +z, at right angles to the gaze, so its depth
  // is 0.
  EXPECT_TRUE(camera.GetFrustum().Contains(D3DXVECTOR3(50.0f, 0.0f, -10.0f)));
  EXPECT_FALSE(camera.GetFrustum().Contains(D3DXVECTOR3(0.0f, 0.0f, 40.0f)));

  // A frame that cannot be inverted keeps the previous view.
  D3DXMATRIX zero;
  // An all-zero matrix has determinant 0 and therefore no inverse. Update reports this by
  // returning false, and the view from the earlier successful call must survive.
  std::memset(&zero, 0, sizeof zero);
  auto flat = CreateFrame("flat", zero);
  EXPECT_FALSE(camera.Update(*flat));
  EXPECT_TRUE(SameBytes(camera.GetViewMatrix(), view));
}

TEST(Camera, WorldToScreenWithoutADeviceIsTheOrigin) {
  // The device lives in a singleton shared by all tests of the process, so this case holds only if
  // earlier tests have put their device away.
  ASSERT_FALSE(CD3D8::GetInstance().device);
  CCamera camera;
  camera.SetPerspective(1.0f, 100.0f, 45.0f, 640, 480);
  const D3DXVECTOR2 p = camera.WorldToScreen(D3DXVECTOR3(0.0f, 0.0f, 0.0f), false);
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.y, 0.0f);
}

// A recording device of the wanted back-buffer size stands in as the
// program's device; its viewport covers the back buffer.
class CameraScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    direct3d = platform::CreateDirect3D8(platform::D3DBackend::Recording);
    ASSERT_NE(direct3d, nullptr);
    eye = CreateFrame("Camera", Translation(0.0f, 0.0f, -10.0f));
  }
  // This also runs when SetUp stopped at its assertion, hence the null check. The device goes
  // before the Direct3D object that created it, and the sprite screen size returns to a 1:1 scale
  // so later tests do not inherit a case's setting.
  void TearDown() override {
    CD3D8::GetInstance().device.reset();
    SetSpriteScreenSize(640, 480, 640, 480);
    if (direct3d != nullptr) direct3d->Release();
  }
  void UseDevice(UINT width, UINT height) {
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(vorn_test::CreateWindowedDevice(direct3d, vorn_test::WindowedPresentation(width, height), &device),
              D3D_OK);
    // The singleton's smart pointer takes the device, so nothing here calls Release on it; the
    // next call replaces the previous device.
    CD3D8::GetInstance().device = VTL::make_released_ptr(device);
  }
  IDirect3D8* direct3d = nullptr;
  VTL::smart_ptr<CFrame> eye;
};

// The eye at (0, 0, -10) looking along +z with a 45 degree view: at distance
// 10 the half height of the view is 10 tan 22.5 and the half width 4/3 of it.
TEST_F(CameraScreenTest, WorldPointsOnTheViewportAndTheVirtualScreen) {
  // The half height is about 4.142 and the half width about 5.523 world units.
  const float halfHeight = 10.0f * std::tan(D3DXToRadian(22.5f));
  const float halfWidth = halfHeight * 640.0f / 480.0f;
  // The frame of the view grows with depth. The point at z = 10 is 20 units from the eye, where
  // the half width is about 11.05, so an offset of 5.523 reaches half way to the edge: 320 + 0.5 *
  // 320 = 480.
  const struct {
    const char* what;
    DWORD width, height;
    bool virtualScreen;
    D3DXVECTOR3 world;
    D3DXVECTOR2 screen;
  } cases[] = {
      {"origin, middle", 640, 480, false, {0, 0, 0}, {320, 240}},
      {"top edge", 640, 480, false, {0, halfHeight, 0}, {320, 0}},
      {"right edge", 640, 480, false, {halfWidth, 0, 0}, {640, 240}},
      {"lower left corner", 640, 480, false, {-halfWidth, -halfHeight, 0}, {0, 480}},
      {"farther away, nearer the middle", 640, 480, false, {halfWidth, 0, 10}, {480, 240}},
      {"large viewport", 1280, 960, false, {0, 0, 0}, {640, 480}},
      {"large viewport, virtual screen", 1280, 960, true, {0, 0, 0}, {320, 240}},
      {"large viewport, virtual corner", 1280, 960, true, {halfWidth, halfHeight, 0}, {640, 0}},
  };
  for (const auto& c : cases) {
    CCamera camera;
    camera.SetPerspective(1.0f, 100.0f, 45.0f, 640, 480);
    ASSERT_TRUE(camera.Update(*eye));
    // The camera is set up before this case's device exists, so the viewport size has to be read
    // when WorldToScreen is called, not remembered from SetPerspective.
    UseDevice(c.width, c.height);
    // The virtual screen stays 640 by 480 while the back buffer varies. At 1280 wide, a viewport x
    // of 640 becomes 640 * 640 / 1280 = 320 on the virtual screen.
    SetSpriteScreenSize(640, 480, c.width, c.height);
    const D3DXVECTOR2 p = camera.WorldToScreen(c.world, c.virtualScreen);
    EXPECT_NEAR(p.x, c.screen.x, 0.01f) << c.what;
    EXPECT_NEAR(p.y, c.screen.y, 0.01f) << c.what;
  }
}

}  // namespace
