/*
 * Holds the installed texture device in one atomic pointer, null until set and not owned here.
 */
#include "dx/dx8_3d/vornTextureDevice.h"

#include <atomic>

namespace vornSDK::DX8 {

namespace {
std::atomic<ITextureDevice*> installed{nullptr};
}

ITextureDevice* GetTextureDevice() { return installed.load(); }
void SetTextureDevice(ITextureDevice* device) { installed.store(device); }

}  // namespace vornSDK::DX8
