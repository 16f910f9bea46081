// Render to surface on the recording device: the targets and viewport during
// and after a scene, the surface's memory, errors, and a device reset.
#include <gtest/gtest.h>

#include <d3d8.h>
#include <d3dx8.h>
#include <platform/d3d8_testing.h>

#include <vector>

#include "support/d3d_present.h"

namespace {

// Each test gets a 64x48 windowed device with its own D16 depth buffer, a 16x8 render target
// texture with its level 0 surface, and a render-to-surface object of the same size and format
// that brings a depth surface of its own. A test may release a member early, provided it sets the
// pointer to null, because TearDown releases whatever is non-null.
class RenderToSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetD3DFakeAdapters();
    platform::ClearD3DFailures();
    platform::ClearD3DCalls();  // the log counts this test's calls, whatever ran before it
    d3d_ = platform::CreateDirect3D8(platform::D3DBackend::Recording);
    pp_ = vorn_test::WindowedPresentation(64, 48, D3DFMT_D16);
    ASSERT_EQ(vorn_test::CreateWindowedDevice(d3d_, pp_, &device_), D3D_OK);
    ASSERT_EQ(device_->CreateTexture(16, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture_),
              D3D_OK);
    ASSERT_EQ(texture_->GetSurfaceLevel(0, &surface_), D3D_OK);
    ASSERT_EQ(D3DXCreateRenderToSurface(device_, 16, 8, D3DFMT_A8R8G8B8, TRUE, D3DFMT_D16, &rts_), D3D_OK);
  }
  // Runs even when an ASSERT stops SetUp halfway, so any of these pointers may still be null.
  // Objects go in reverse order of creation, the device after everything made from it.
  void TearDown() override {
    if (rts_) rts_->Release();
    if (surface_) surface_->Release();
    if (texture_) texture_->Release();
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    platform::ClearD3DFailures();
  }

  // The surface's pixels, rows from the top; render targets through a copy
  // into a lockable surface.
  std::vector<DWORD> Pixels(IDirect3DSurface8* source) {
    D3DSURFACE_DESC d{};
    source->GetDesc(&d);
    IDirect3DSurface8* surface = source;
    // CopyRects does not convert formats, so the copy takes the source's size and format. Creating
    // it also repoints surface away from source, which is how the end of the function knows there
    // is a copy to release.
    if (d.Usage & D3DUSAGE_RENDERTARGET) {
      EXPECT_EQ(device_->CreateImageSurface(d.Width, d.Height, d.Format, &surface), D3D_OK);
      EXPECT_EQ(device_->CopyRects(source, nullptr, 0, surface, nullptr), D3D_OK);
    }
    D3DLOCKED_RECT lr{};
    EXPECT_EQ(surface->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<DWORD> out;
    // Pitch counts bytes and may exceed the width times four, so the row offset is added before
    // the cast to DWORD. The result has no padding: pixel (x, y) lands at y * Width + x. This
    // holds for 32-bit formats only.
    for (UINT y = 0; y < d.Height; ++y)
      for (UINT x = 0; x < d.Width; ++x)
        out.push_back(reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(lr.pBits) + y * lr.Pitch)[x]);
    surface->UnlockRect();
    if (surface != source) surface->Release();
    return out;
  }

  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  IDirect3DTexture8* texture_ = nullptr;
  IDirect3DSurface8* surface_ = nullptr;
  ID3DXRenderToSurface* rts_ = nullptr;
  D3DPRESENT_PARAMETERS pp_{};
};

TEST_F(RenderToSurfaceTest, SceneDrawsIntoTheSurfaceAndGivesTheTargetsBack) {
  D3DXRTS_DESC desc{};
  ASSERT_EQ(rts_->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Width, 16u);
  EXPECT_EQ(desc.Height, 8u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  EXPECT_TRUE(desc.DepthStencil);
  EXPECT_EQ(desc.DepthStencilFormat, D3DFMT_D16);
  IDirect3DDevice8* owner = nullptr;
  ASSERT_EQ(rts_->GetDevice(&owner), D3D_OK);
  EXPECT_EQ(owner, device_);
  // GetDevice adds a reference, which would otherwise keep the device alive past TearDown.
  owner->Release();

  // Differs from the full 64x48 target on purpose: setting a render target resets the viewport to
  // the whole target, so only a real restore brings these values back.
  D3DVIEWPORT8 before{2, 3, 30, 20, 0.0f, 1.0f};
  device_->SetViewport(&before);
  platform::D3DStateSnapshot outside = platform::D3DCurrentState(device_);

  D3DVIEWPORT8 left{0, 0, 8, 8, 0.0f, 1.0f};
  ASSERT_EQ(rts_->BeginScene(surface_, &left), D3D_OK);
  platform::D3DStateSnapshot inside = platform::D3DCurrentState(device_);
  EXPECT_EQ(inside.renderTarget, platform::D3DLabelOf(surface_));
  EXPECT_NE(inside.depthStencil, "null");
  EXPECT_NE(inside.depthStencil, outside.depthStencil);
  EXPECT_EQ(inside.viewport.Width, 8u);
  // With no rectangles given, Clear fills the viewport, here the left 8x8 half. Clearing depth as
  // well needs a depth surface to be bound.
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(rts_->EndScene(), D3D_OK);

  platform::D3DStateSnapshot after = platform::D3DCurrentState(device_);
  EXPECT_EQ(after.renderTarget, outside.renderTarget);
  EXPECT_EQ(after.depthStencil, outside.depthStencil);
  EXPECT_EQ(after.viewport.X, 2u);
  EXPECT_EQ(after.viewport.Height, 20u);

  std::vector<DWORD> pixels = Pixels(surface_);
  EXPECT_EQ(pixels[0], 0xFF00FF00u);          // inside the viewport
  // In the bottom row, 7 * 16 + 7 = 119 is the last column inside the viewport and 120 the first
  // one outside.
  EXPECT_EQ(pixels[7 * 16 + 7], 0xFF00FF00u);
  EXPECT_NE(pixels[7 * 16 + 8], 0xFF00FF00u);  // right of it
  EXPECT_EQ(platform::CountD3DCalls("ID3DXRenderToSurface::BeginScene"), 1u);
  EXPECT_EQ(platform::CountD3DCalls("ID3DXRenderToSurface::EndScene"), 1u);
}

TEST_F(RenderToSurfaceTest, WithoutDepthAndIntoAPlainSurface) {
  ID3DXRenderToSurface* plain = nullptr;
  ASSERT_EQ(D3DXCreateRenderToSurface(device_, 16, 8, D3DFMT_A8R8G8B8, FALSE, D3DFMT_UNKNOWN, &plain), D3D_OK);
  IDirect3DSurface8* image = nullptr;
  ASSERT_EQ(device_->CreateImageSurface(16, 8, D3DFMT_A8R8G8B8, &image), D3D_OK);
  // A null viewport covers the whole surface, hence the width of 16 and the check of every pixel
  // below.
  ASSERT_EQ(plain->BeginScene(image, nullptr), D3D_OK);
  EXPECT_EQ(platform::D3DCurrentState(device_).depthStencil, "null");
  EXPECT_EQ(platform::D3DCurrentState(device_).viewport.Width, 16u);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
  ASSERT_EQ(plain->EndScene(), D3D_OK);
  for (DWORD p : Pixels(image)) ASSERT_EQ(p, 0xFFFF0000u);
  image->Release();
  plain->Release();
}

TEST_F(RenderToSurfaceTest, MisuseIsRefused) {
  // Only the width differs from what rts_ was created for.
  IDirect3DTexture8* other = nullptr;
  ASSERT_EQ(device_->CreateTexture(32, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &other), D3D_OK);
  IDirect3DSurface8* wrongSize = nullptr;
  other->GetSurfaceLevel(0, &wrongSize);
  // No scene is open yet. The two refused BeginScene calls that follow must not open one either,
  // or the valid call after them would fail.
  EXPECT_EQ(rts_->EndScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(rts_->BeginScene(nullptr, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(rts_->BeginScene(wrongSize, nullptr), D3DERR_INVALIDCALL);
  ASSERT_EQ(rts_->BeginScene(surface_, nullptr), D3D_OK);
  EXPECT_EQ(rts_->BeginScene(surface_, nullptr), D3DERR_INVALIDCALL);
  // The refused nested call leaves the first scene open, so it can still be ended.
  EXPECT_EQ(rts_->EndScene(), D3D_OK);
  wrongSize->Release();
  other->Release();

  ID3DXRenderToSurface* bad = nullptr;
  EXPECT_EQ(D3DXCreateRenderToSurface(device_, 0, 8, D3DFMT_A8R8G8B8, FALSE, D3DFMT_UNKNOWN, &bad), D3DERR_INVALIDCALL);
  // A colour format is not accepted for the depth surface.
  EXPECT_EQ(D3DXCreateRenderToSurface(device_, 16, 8, D3DFMT_A8R8G8B8, TRUE, D3DFMT_A8R8G8B8, &bad),
            D3DERR_INVALIDCALL);
  // The arguments of the next call are valid, so its error can only come from the injected
  // failure.
  platform::InjectD3DFailure("D3DXCreateRenderToSurface", E_OUTOFMEMORY);
  EXPECT_EQ(D3DXCreateRenderToSurface(device_, 16, 8, D3DFMT_A8R8G8B8, FALSE, D3DFMT_UNKNOWN, &bad), E_OUTOFMEMORY);
  EXPECT_EQ(bad, nullptr);
}

TEST_F(RenderToSurfaceTest, LostDeviceFreesItsSurfacesAndResetMakesThemAgain) {
  // Reset fails while default pool resources exist, so the fixture's own go first, leaving the one
  // held by rts_ as the obstacle.
  surface_->Release();
  surface_ = nullptr;
  texture_->Release();
  texture_ = nullptr;
  platform::LoseD3DDevice(device_);
  platform::MakeD3DDeviceResettable(device_);
  // Reset may write to the parameters it is given, so each attempt starts from a fresh copy of
  // pp_.
  D3DPRESENT_PARAMETERS pp = pp_;
  EXPECT_NE(device_->Reset(&pp), D3D_OK);  // its depth surface is in the default pool
  ASSERT_EQ(rts_->OnLostDevice(), D3D_OK);
  EXPECT_EQ(rts_->BeginScene(surface_, nullptr), D3DERR_INVALIDCALL);
  pp = pp_;
  ASSERT_EQ(device_->Reset(&pp), D3D_OK);
  ASSERT_EQ(rts_->OnResetDevice(), D3D_OK);
  // Stored in the fixture's members again, so TearDown releases the new pair.
  ASSERT_EQ(device_->CreateTexture(16, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture_),
            D3D_OK);
  ASSERT_EQ(texture_->GetSurfaceLevel(0, &surface_), D3D_OK);
  ASSERT_EQ(rts_->BeginScene(surface_, nullptr), D3D_OK);
  // A depth surface is bound again, so rts_ has replaced the one it gave up in OnLostDevice.
  EXPECT_NE(platform::D3DCurrentState(device_).depthStencil, "null");
  EXPECT_EQ(rts_->EndScene(), D3D_OK);
}

}  // namespace
