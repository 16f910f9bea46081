// The services that hold device resources (texture pixel tables and textures,
// glyph text, render modes, draw passes, sprites, render-to-surface objects)
// plug in here; the device calls them in its fixed orders at start, at end and
// around a reset. A kind without a registered service is skipped.
#pragma once

#include <cstdint>

#include "VTL/smart_ptr.h"

namespace vornSDK::DX8 {

enum class DeviceService : uint32_t {
  TexturePixels,    // pixel conversion tables (start only)
  Text,             // glyph tables at start, glyph textures at end
  RenderModes,      // start / end; state blocks dropped and restored around a reset
  DrawPasses,       // start / end; told of loss and reset
  Sprites,          // start / end; resources dropped and restored around a reset
  Textures,         // every cached texture: end, loss, reset
  RenderToSurface,  // every render-to-surface object: end, loss, reset
  Count
};

// What a service does at each of the device's moments; each does nothing
// unless overridden.
class IDeviceService {
 public:
  virtual ~IDeviceService() = default;
  // The device exists.
  virtual void Initialize() {}
  // The device is about to end: release every device resource.
  virtual void Release() {}
  // The device is about to be reset.
  virtual void OnLostDevice() {}
  // The device has been reset.
  virtual void OnResetDevice() {}
};

// Registers (an empty pointer removes) the service of a kind; answers the one
// it replaces. Main thread only, like the device.
VTL::smart_ptr<IDeviceService> SetDeviceService(DeviceService kind, const VTL::smart_ptr<IDeviceService>& service);
VTL::smart_ptr<IDeviceService> GetDeviceService(DeviceService kind);
void ClearDeviceServices();

enum class DevicePhase { Initialize, Release, LostDevice, ResetDevice };
// Calls the phase on the services of the kinds, in the order given.
void CallDeviceServices(DevicePhase phase, const DeviceService* kinds, size_t count);

}  // namespace vornSDK::DX8
