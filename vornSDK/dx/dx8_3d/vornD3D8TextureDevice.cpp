/*
 * Gives texture code a narrow view of the Direct3D device, and hooks the texture, sprite and
 * render-to-surface resources into the device's life cycle. Attaching installs one lazily made
 * adapter, whose calls forward to the CD3D8 object, then fills the service slots that are still
 * empty. The services pass initialise, release, lost and reset events on to static or free
 * functions, so they hold no state themselves. Detaching takes back only the adapter and leaves
 * the services registered.
 */
#include "dx/dx8_3d/vornD3D8TextureDevice.h"

#include <memory>

#include "dx/dx8_3d/vornD3D8Services.h"
#include "dx/dx8_3d/vornRenderToSurface8.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornTexture8.h"

namespace vornSDK::DX8 {

namespace {

class TexturePixelService : public IDeviceService {
 public:
  void Initialize() override { CTexture8::InitializeAlphaTables(); }
};

class TextureService : public IDeviceService {
 public:
  void Release() override { CTexture8::ReleaseTextures(1); }
  void OnLostDevice() override { CTexture8::OnLostDevice(); }
  void OnResetDevice() override { CTexture8::OnResetDevice(); }
};

// Loss and final release drop the same resources; after a reset they come back through the restore
// call, not through a second Initialize.
class SpriteService : public IDeviceService {
 public:
  void Initialize() override { InitializeSprites(); }
  void Release() override { ReleaseSpriteResources(); }
  void OnLostDevice() override { ReleaseSpriteResources(); }
  void OnResetDevice() override { RestoreSpriteResources(); }
};

class RenderToSurfaceService : public IDeviceService {
 public:
  void Release() override { CRenderToSurface::ReleaseAll(); }
  void OnLostDevice() override { CRenderToSurface::OnLostDeviceAll(); }
  void OnResetDevice() override { CRenderToSurface::OnResetDeviceAll(); }
};

// Takes ownership of the service before looking at the slot, so one that is not needed is freed
// when held goes out of scope.
void RegisterIfMissing(DeviceService kind, IDeviceService* service) {
  VTL::smart_ptr<IDeviceService> held(service);
  if (!GetDeviceService(kind)) SetDeviceService(kind, held);
}

// The adapter lives in a function static: it is created empty on first use and, once filled, stays
// allocated after a detach, so a later attach installs the same object.
std::unique_ptr<CD3D8TextureDevice>& Adapter() {
  static std::unique_ptr<CD3D8TextureDevice> adapter;
  return adapter;
}

}  // namespace

IDirect3DTexture8* CD3D8TextureDevice::CreateTexture(UINT width, UINT height, D3DFORMAT format, UINT levels,
                                                     D3DPOOL pool, DWORD usage) {
  return d3d.CreateTexture(width, height, format, levels, pool, usage);
}

// Width and height travel by reference, so a size adjusted by the device call reaches the caller.
IDirect3DTexture8* CD3D8TextureDevice::CreateTextureFitted(UINT& width, UINT& height, D3DFORMAT format, UINT levels,
                                                           D3DPOOL pool, DWORD usage) {
  return d3d.CreateTextureFitted(width, height, format, levels, pool, usage);
}

IDirect3DTexture8* CD3D8TextureDevice::CloneTexture(IDirect3DTexture8* source, UINT levels, D3DPOOL pool) {
  return d3d.CloneTexture(source, levels, pool);
}

HRESULT CD3D8TextureDevice::CopyTexture(IDirect3DTexture8* destination, IDirect3DTexture8* source) {
  return d3d.CopyTexture(destination, source, nullptr, 0, nullptr);
}

VTL::smart_ptr<Common::IByteStream> CD3D8TextureDevice::OpenFile(const std::string& name) {
  return d3d.OpenFile(name);
}

void AttachTextureDevice(CD3D8& d3d) {
  std::unique_ptr<CD3D8TextureDevice>& adapter = Adapter();
  // Only the first call binds a device. The adapter keeps a reference to that d3d, which must
  // therefore outlive its use.
  if (!adapter) adapter = std::make_unique<CD3D8TextureDevice>(d3d);
  SetTextureDevice(adapter.get());
  RegisterIfMissing(DeviceService::TexturePixels, new TexturePixelService);
  RegisterIfMissing(DeviceService::Textures, new TextureService);
  RegisterIfMissing(DeviceService::Sprites, new SpriteService);
  RegisterIfMissing(DeviceService::RenderToSurface, new RenderToSurfaceService);
}

void DetachTextureDevice() {
  std::unique_ptr<CD3D8TextureDevice>& adapter = Adapter();
  // The comparison leaves a texture device installed by someone else in place.
  if (adapter && GetTextureDevice() == adapter.get()) SetTextureDevice(nullptr);
}

}  // namespace vornSDK::DX8
