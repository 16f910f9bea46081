// The render-to-surface registry: one object per key, failed creations logged
// once and kept empty, release and the device's loss and reset.
#include "dx/dx8_3d/vornRenderToSurface8.h"

#include "sprite_fixture.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace sprites_test {
namespace {

class RenderToSurfaceTest : public SpriteTest {};

// Asks the D3DX object itself and not the wrapper, so the tests see what was really created. It
// goes through GetInterface without a null check, so the object must not be one whose creation
// failed.
D3DXRTS_DESC DescOf(const VTL::smart_ptr<CRenderToSurface>& object) {
  D3DXRTS_DESC desc{};
  EXPECT_TRUE(SUCCEEDED(object->GetInterface()->GetDesc(&desc)));
  return desc;
}

// The depth format is part of the key: four requests over three distinct keys give three objects
// and three D3DX calls. D3DFMT_UNKNOWN as depth format asks for an object without a depth buffer,
// which is a key of its own.
TEST_F(RenderToSurfaceTest, OneObjectPerKey) {
  VTL::smart_ptr<CRenderToSurface> a = GetRenderToSurface(128, 64, D3DFMT_A8R8G8B8, D3DFMT_D16);
  VTL::smart_ptr<CRenderToSurface> same = GetRenderToSurface(128, 64, D3DFMT_A8R8G8B8, D3DFMT_D16);
  VTL::smart_ptr<CRenderToSurface> otherDepth = GetRenderToSurface(128, 64, D3DFMT_A8R8G8B8, D3DFMT_D24S8);
  VTL::smart_ptr<CRenderToSurface> noDepth = GetRenderToSurface(128, 64, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN);
  EXPECT_EQ(a.get(), same.get());
  EXPECT_NE(a.get(), otherDepth.get());
  EXPECT_NE(a.get(), noDepth.get());
  EXPECT_EQ(CRenderToSurface::GetRegisteredCount(), 3u);
  EXPECT_EQ(platform::CountD3DCalls("D3DXCreateRenderToSurface"), 3u);
  EXPECT_TRUE(DescOf(a).DepthStencil);
  EXPECT_EQ(DescOf(otherDepth).DepthStencilFormat, D3DFMT_D24S8);
  EXPECT_FALSE(DescOf(noDepth).DepthStencil);
}

TEST_F(RenderToSurfaceTest, DrawsIntoATextureSurface) {
  // Direct3D 8 accepts D3DUSAGE_RENDERTARGET only in the default pool, so the fixture's managed
  // default cannot be used here.
  CTexture8 target = MakeTexture("capture", 128, 64, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
  VTL::smart_ptr<IDirect3DSurface8> surface = target.GetSurfaceLevel(0);
  ASSERT_TRUE(surface);
  VTL::smart_ptr<CRenderToSurface> object = GetRenderToSurface(128, 64, D3DFMT_A8R8G8B8, D3DFMT_D16);
  const D3DVIEWPORT8 viewport{0, 0, 128, 64, 0.0f, 1.0f};
  EXPECT_EQ(object->BeginScene(surface.get(), &viewport), D3D_OK);
  EXPECT_EQ(object->EndScene(), D3D_OK);
}

TEST_F(RenderToSurfaceTest, AFailedCreationIsLoggedOnceAndStaysEmpty) {
  device_test::LogWatch log;
  platform::InjectD3DFailure("D3DXCreateRenderToSurface", E_OUTOFMEMORY);
  VTL::smart_ptr<CRenderToSurface> failed = GetRenderToSurface(64, 32, D3DFMT_A8R8G8B8, D3DFMT_D16);
  VTL::smart_ptr<CRenderToSurface> again = GetRenderToSurface(64, 32, D3DFMT_A8R8G8B8, D3DFMT_D16);
  // A failed creation still hands out an object, so callers must test IsEmpty and not the pointer.
  // The second request finds that empty object under its key and neither tries nor logs again.
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed.get(), again.get());
  EXPECT_TRUE(failed->IsEmpty());
  EXPECT_EQ(log.Added(), "Failed CreateRenderToSurface 64 x 32(D3DFMT_A8R8G8B8-D3DFMT_D16)\n");
  EXPECT_EQ(platform::CountD3DCalls("D3DXCreateRenderToSurface"), 1u);
  EXPECT_EQ(failed->BeginScene(nullptr, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(failed->EndScene(), D3DERR_INVALIDCALL);
}

TEST_F(RenderToSurfaceTest, ReleaseAllKeepsHeldObjectsAlive) {
  VTL::smart_ptr<CRenderToSurface> kept = GetRenderToSurface(32, 32, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN);
  CRenderToSurface::ReleaseAll();
  EXPECT_EQ(CRenderToSurface::GetRegisteredCount(), 0u);
  // Because `kept` is still alive, the new object cannot reuse its address, which makes the
  // pointer comparison below meaningful.
  VTL::smart_ptr<CRenderToSurface> fresh = GetRenderToSurface(32, 32, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN);
  EXPECT_NE(kept.get(), fresh.get());
  ASSERT_NE(kept->GetInterface(), nullptr);
  EXPECT_EQ(DescOf(kept).Width, 32u);
}

TEST_F(RenderToSurfaceTest, LossAndResetReachEveryObjectOnceAndTheEndEmptiesTheRegistry) {
  GetRenderToSurface(32, 32, D3DFMT_A8R8G8B8, D3DFMT_D16);
  GetRenderToSurface(64, 64, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN);
  // The third object stays empty and has no interface to notify, so the counts below are two and
  // not three.
  platform::InjectD3DFailure("D3DXCreateRenderToSurface", E_OUTOFMEMORY);
  GetRenderToSurface(16, 16, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN);
  platform::ClearD3DCalls();
  platform::LoseD3DDevice(Device());
  platform::MakeD3DDeviceResettable(Device());
  // The first call finds the device lost but resettable, resets it and still answers false; only
  // the next call reports a usable device.
  EXPECT_FALSE(D3D().TestCooperativeLevel());
  EXPECT_TRUE(D3D().TestCooperativeLevel());
  EXPECT_EQ(platform::CountD3DCalls("ID3DXRenderToSurface::OnLostDevice"), 2u);
  EXPECT_EQ(platform::CountD3DCalls("ID3DXRenderToSurface::OnResetDevice"), 2u);
  // Told first, before the reset and right after it.
  const std::vector<std::string> names = platform::D3DCallNames();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "IDirect3DDevice8::TestCooperativeLevel");
  EXPECT_EQ(names.at(1), "ID3DXRenderToSurface::OnLostDevice");
  D3D().Terminate();
  EXPECT_EQ(CRenderToSurface::GetRegisteredCount(), 0u);
}

}  // namespace
}  // namespace sprites_test
