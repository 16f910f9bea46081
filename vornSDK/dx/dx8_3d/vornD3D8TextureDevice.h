// The Direct3D device as textures see it, and the device-resource services of
// the texture cache, the sprites and the render-to-surface objects. The device
// attaches both once it exists and detaches the adapter when it ends.
#pragma once

#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornTextureDevice.h"

namespace vornSDK::DX8 {

class CD3D8TextureDevice : public ITextureDevice {
 public:
  explicit CD3D8TextureDevice(CD3D8& d3d) : d3d(d3d) {}

  IDirect3DDevice8* GetDevice() override { return d3d.device.get(); }
  D3DFORMAT GetTextureFormat(uint32_t kind) override { return d3d.GetTextureFormat(kind); }
  IDirect3DTexture8* CreateTexture(UINT width, UINT height, D3DFORMAT format, UINT levels, D3DPOOL pool,
                                   DWORD usage) override;
  IDirect3DTexture8* CreateTextureFitted(UINT& width, UINT& height, D3DFORMAT format, UINT levels, D3DPOOL pool,
                                         DWORD usage) override;
  IDirect3DTexture8* CloneTexture(IDirect3DTexture8* source, UINT levels, D3DPOOL pool) override;
  HRESULT CopyTexture(IDirect3DTexture8* destination, IDirect3DTexture8* source) override;
  VTL::smart_ptr<Common::IByteStream> OpenFile(const std::string& name) override;

 private:
  CD3D8& d3d;
};

// Installs the adapter of `d3d` as the texture device, and registers the
// services of the texture pixel tables, the texture cache, the sprites and
// the render-to-surface objects for every kind that has none (a service set
// beforehand, such as a test's, stays).
void AttachTextureDevice(CD3D8& d3d);
// Removes the adapter when it is the installed texture device.
void DetachTextureDevice();

}  // namespace vornSDK::DX8
