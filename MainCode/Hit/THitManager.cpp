#include "Hit/THitManager.h"

#include "Global/PartialNotice.h"
#include "VTL/smart_ptr.h"

namespace {
vornSDK::VTL::smart_ptr<THitManager> hitManager;
}

THitManager::THitManager() { LogPartialOnce("THitManager", "no hit tables, hits or targets yet"); }

void THitManager::Clear() {}

void THitManager::RemoveTarget(uint32_t id) {
  (void)id;
  LogPartialOnce("THitManager::RemoveTarget", "there are no hit targets yet");
}

THitManager* GetHitManager() {
  if (!hitManager) hitManager = vornSDK::VTL::smart_ptr<THitManager>(new THitManager);
  return hitManager.operator->();
}

void ReleaseHitManager() { hitManager.reset(); }
