/*
 * Keeps one slot per service kind in a single table and passes the device's moments on to the
 * services in the slots the caller names.
 */
#include "dx/dx8_3d/vornD3D8Services.h"

namespace vornSDK::DX8 {

namespace {

VTL::smart_ptr<IDeviceService>* Registry() {
  // A function-local static is built on the first call, so a registration made during another
  // file's static initialization also finds the table ready.
  static VTL::smart_ptr<IDeviceService> services[static_cast<size_t>(DeviceService::Count)];
  return services;
}

}  // namespace

VTL::smart_ptr<IDeviceService> SetDeviceService(DeviceService kind, const VTL::smart_ptr<IDeviceService>& service) {
  VTL::smart_ptr<IDeviceService>& slot = Registry()[static_cast<size_t>(kind)];
  // Taken before the slot is overwritten, so the caller receives the replaced service still alive.
  VTL::smart_ptr<IDeviceService> previous = slot;
  slot = service;
  return previous;
}

VTL::smart_ptr<IDeviceService> GetDeviceService(DeviceService kind) { return Registry()[static_cast<size_t>(kind)]; }

void ClearDeviceServices() {
  for (size_t i = 0; i < static_cast<size_t>(DeviceService::Count); ++i) Registry()[i].reset();
}

void CallDeviceServices(DevicePhase phase, const DeviceService* kinds, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // A copy keeps the service alive should it unregister itself.
    VTL::smart_ptr<IDeviceService> service = GetDeviceService(kinds[i]);
    if (!service) continue;
    switch (phase) {
      case DevicePhase::Initialize: service->Initialize(); break;
      case DevicePhase::Release: service->Release(); break;
      case DevicePhase::LostDevice: service->OnLostDevice(); break;
      case DevicePhase::ResetDevice: service->OnResetDevice(); break;
    }
  }
}

}  // namespace vornSDK::DX8
