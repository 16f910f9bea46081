// The device as the texture device: installed while it lives, and the texture
// cache carried over a loss and reset and stripped at the end through it.
#include "dx/dx8_3d/vornD3D8TextureDevice.h"

#include "sprite_fixture.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace sprites_test {
namespace {

class TextureDeviceTest : public SpriteTest {};

TEST_F(TextureDeviceTest, InstalledWhileTheDeviceLives) {
  ITextureDevice* installed = GetTextureDevice();
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(installed->GetDevice(), Device());
  for (uint32_t kind = 0; kind < 5; ++kind) EXPECT_EQ(installed->GetTextureFormat(kind), D3D().GetTextureFormat(kind));
  // Width and height are passed as variables because the call adjusts them. The request is 4096
  // wide, and afterwards width must equal the device's own maximum, so a caller has to read the
  // size back instead of relying on what it asked for.
  UINT width = 4096, height = 64;
  IDirect3DTexture8* fitted = installed->CreateTextureFitted(width, height, D3DFMT_A8R8G8B8, 1, D3DPOOL_MANAGED, 0);
  ASSERT_NE(fitted, nullptr);
  EXPECT_EQ(width, D3D().caps.MaxTextureWidth);
  fitted->Release();
  D3D().Terminate();
  EXPECT_EQ(GetTextureDevice(), nullptr);
}

TEST_F(TextureDeviceTest, AServiceSetBeforehandStays) {
  // The fixture has already started a device, which would have filled the service slots. It is
  // ended first so that the slot for sprites can be taken before the next start.
  D3D().Terminate();
  class Quiet : public IDeviceService {};
  VTL::smart_ptr<IDeviceService> quiet(new Quiet);
  SetDeviceService(DeviceService::Sprites, quiet);
  ASSERT_TRUE(StartDevice(NewBuilder()));
  EXPECT_EQ(GetDeviceService(DeviceService::Sprites).get(), quiet.get());
  EXPECT_TRUE(GetDeviceService(DeviceService::Textures));
  EXPECT_TRUE(GetDeviceService(DeviceService::RenderToSurface));
  // With the sprites slot already taken, the start fills the other two services but leaves this
  // preset unregistered.
  EXPECT_FALSE(HasSpritePreset(SpriteModeAlpha));
}

TEST_F(TextureDeviceTest, TheCacheSurvivesALossThroughTheDevice) {
  CTexture8 target = MakeTexture("target", 64, 32, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
  CTexture8 managed = MakeTexture("managed", 16, 16);
  // Direct3D keeps managed textures across a reset, so the same pointer is expected later. A
  // default-pool texture must be released before the reset and made anew, which is why the target
  // is compared by label and description.
  IDirect3DTexture8* managedBefore = managed.GetTexture();
  const std::string targetBefore = LabelOf(target);

  platform::LoseD3DDevice(Device());
  platform::MakeD3DDeviceResettable(Device());
  // The first call after the loss still answers false although the device can already be reset.
  // Only the second answers true, so the order of these two expectations matters.
  EXPECT_FALSE(D3D().TestCooperativeLevel());
  EXPECT_TRUE(D3D().TestCooperativeLevel());

  ASSERT_NE(target.GetTexture(), nullptr);
  EXPECT_NE(LabelOf(target), targetBefore);
  D3DSURFACE_DESC desc{};
  ASSERT_TRUE(target.GetLevelDesc(desc, 0));
  EXPECT_EQ(desc.Width, 64u);
  EXPECT_EQ(desc.Height, 32u);
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
  EXPECT_EQ(managed.GetTexture(), managedBefore);
  EXPECT_EQ(CTexture8::Find("target").GetTexture(), target.GetTexture());

  D3D().Terminate();
  // The handles outlive the device here, and the shutdown must have emptied both of them, whatever
  // the pool.
  EXPECT_EQ(target.GetTexture(), nullptr);
  EXPECT_EQ(managed.GetTexture(), nullptr);
}

}  // namespace
}  // namespace sprites_test
