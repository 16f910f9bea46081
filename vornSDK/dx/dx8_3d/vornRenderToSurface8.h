// One shared render-to-surface object for each size, colour format and depth
// format, made on first request and told of every device loss and reset.
// Code draws a scene into a texture's surface between BeginScene and EndScene.
// Main thread only; the registry takes no lock.
#pragma once

#include <d3d8.h>
#include <d3dx8.h>

#include <cstddef>
#include <cstdint>

#include "VTL/smart_ptr.h"

namespace vornSDK::DX8 {

struct RenderToSurfaceKey {
  uint32_t width = 0;
  uint32_t height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  D3DFORMAT depthFormat = D3DFMT_UNKNOWN;  // D3DFMT_UNKNOWN: no depth-stencil surface

  friend bool operator<(const RenderToSurfaceKey& a, const RenderToSurfaceKey& b) {
    if (a.width != b.width) return a.width < b.width;
    if (a.height != b.height) return a.height < b.height;
    if (a.format != b.format) return a.format < b.format;
    return a.depthFormat < b.depthFormat;
  }
};

class CRenderToSurface {
 public:
  // Takes over one reference of `object` (null: an empty object).
  explicit CRenderToSurface(ID3DXRenderToSurface* object);

  // An empty object answers D3DERR_INVALIDCALL to both. A null viewport covers
  // the whole surface.
  HRESULT BeginScene(IDirect3DSurface8* surface, const D3DVIEWPORT8* viewport);
  HRESULT EndScene();

  ID3DXRenderToSurface* GetInterface() const { return object; }
  bool IsEmpty() const { return object == nullptr; }

  // Every registered object that has an interface, in key order.
  static void OnLostDeviceAll();
  static void OnResetDeviceAll();
  // Drops the registry's holders; objects held elsewhere live on.
  static void ReleaseAll();
  static size_t GetRegisteredCount();

 private:
  // The holder releases the interface with its last copy; it is held as
  // IUnknown, whose destructor is protected, so that nothing can delete it.
  VTL::smart_ptr<IUnknown> holder;
  ID3DXRenderToSurface* object = nullptr;
};

// The registered object of the key, made on first request. A failed creation
// is logged once and registered as an empty object.
VTL::smart_ptr<CRenderToSurface> GetRenderToSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                                    D3DFORMAT depthFormat);

}  // namespace vornSDK::DX8
