/*
 * Hands out render-to-surface objects from one map keyed by size and formats. GetRenderToSurface
 * returns the entry of a key or creates it, and the map and its callers share ownership. The
 * device-wide loss and reset calls walk the same map, so an object hears of them only while it is
 * registered.
 */
#include "dx/dx8_3d/vornRenderToSurface8.h"

#include <map>

#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornD3DNames.h"

namespace vornSDK::DX8 {

namespace {

using Registry = std::map<RenderToSurfaceKey, VTL::smart_ptr<CRenderToSurface>>;

Registry& Objects() {
  static Registry registry;
  return registry;
}

}  // namespace

// Both members hold the same pointer: the holder keeps the interface alive, the typed pointer
// makes the calls.
CRenderToSurface::CRenderToSurface(ID3DXRenderToSurface* taken)
    : holder(VTL::make_released_ptr<IUnknown>(taken)), object(taken) {}

HRESULT CRenderToSurface::BeginScene(IDirect3DSurface8* surface, const D3DVIEWPORT8* viewport) {
  if (!object) return D3DERR_INVALIDCALL;
  return object->BeginScene(surface, viewport);
}

HRESULT CRenderToSurface::EndScene() {
  if (!object) return D3DERR_INVALIDCALL;
  return object->EndScene();
}

// D3DX needs this before the device is reset, and OnResetDeviceAll after a successful reset.
void CRenderToSurface::OnLostDeviceAll() {
  for (auto& [key, entry] : Objects()) {
    if (entry && entry->object) entry->object->OnLostDevice();
  }
}

void CRenderToSurface::OnResetDeviceAll() {
  for (auto& [key, entry] : Objects()) {
    if (entry && entry->object) entry->object->OnResetDevice();
  }
}

void CRenderToSurface::ReleaseAll() {
  // Moved out first: releasing an object must not run inside the walk.
  Registry released;
  released.swap(Objects());
}

size_t CRenderToSurface::GetRegisteredCount() { return Objects().size(); }

VTL::smart_ptr<CRenderToSurface> GetRenderToSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                                    D3DFORMAT depthFormat) {
  const RenderToSurfaceKey key{width, height, format, depthFormat};
  Registry& registry = Objects();
  auto found = registry.find(key);
  if (found != registry.end()) return found->second;

  ID3DXRenderToSurface* made = nullptr;
  const BOOL depth = depthFormat != D3DFMT_UNKNOWN ? TRUE : FALSE;
  if (FAILED(D3DXCreateRenderToSurface(CD3D8::GetInstance().device.get(), width, height, format, depth,
                                       depthFormat, &made))) {
    // Makes sure the wrapper below is empty after a failure.
    made = nullptr;
    Common::WriteLogLine(Common::MakeString("Failed CreateRenderToSurface %lu x %lu(%s-%s)",
                                            static_cast<unsigned long>(width), static_cast<unsigned long>(height),
                                            FormatToName(format), FormatToName(depthFormat)));
  }
  VTL::smart_ptr<CRenderToSurface> object(new CRenderToSurface(made));
  // Failures are entered too, so later requests for the key get the same empty object and creation
  // is not tried again until ReleaseAll.
  registry.emplace(key, object);
  return object;
}

}  // namespace vornSDK::DX8
