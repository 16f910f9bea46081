// What textures need of the Direct3D device: its chosen formats, texture
// creation (plain and fitted to the device's limits), copies between pools, the
// device interface for binding, and resource files. The device installs itself
// here once it exists and removes itself when it ends; tests install a fake.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::DX8 {

class ITextureDevice {
 public:
  virtual ~ITextureDevice() = default;
  // The Direct3D device; null while there is none.
  virtual IDirect3DDevice8* GetDevice() = 0;
  // The format chosen for texture kind 0 to 3; D3DFMT_UNKNOWN for any other.
  virtual D3DFORMAT GetTextureFormat(uint32_t kind) = 0;
  // Creating operations answer a texture the caller owns, or null.
  virtual IDirect3DTexture8* CreateTexture(UINT width, UINT height, D3DFORMAT format, UINT levels, D3DPOOL pool,
                                           DWORD usage) = 0;
  // Fits the size to the device's limits; the size made stays in the arguments.
  virtual IDirect3DTexture8* CreateTextureFitted(UINT& width, UINT& height, D3DFORMAT format, UINT levels,
                                                 D3DPOOL pool, DWORD usage) = 0;
  // A new texture of the source's size, format and usage with the given levels
  // and pool, holding a copy of the source's level 0.
  virtual IDirect3DTexture8* CloneTexture(IDirect3DTexture8* source, UINT levels, D3DPOOL pool) = 0;
  // Copies level 0 whole and rebuilds the destination's further levels.
  virtual HRESULT CopyTexture(IDirect3DTexture8* destination, IDirect3DTexture8* source) = 0;
  // The stream of a resource, or an empty pointer.
  virtual VTL::smart_ptr<Common::IByteStream> OpenFile(const std::string& name) = 0;
};

// The installed device (null when none is).
ITextureDevice* GetTextureDevice();
void SetTextureDevice(ITextureDevice* device);

}  // namespace vornSDK::DX8
