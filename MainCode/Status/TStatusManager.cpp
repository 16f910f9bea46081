#include "Status/TStatusManager.h"

#include "Global/PartialNotice.h"
#include "VTL/smart_ptr.h"

namespace {
vornSDK::VTL::smart_ptr<TStatusManager> statusManager;
}

TStatusManager::TStatusManager() { LogPartialOnce("TStatusManager", "the hero status only"); }

void TStatusManager::RemoveStatus(uint32_t id) {
  (void)id;
  LogPartialOnce("TStatusManager::RemoveStatus", "there are no live statuses yet");
}

TStatusManager* GetStatusManager() {
  if (!statusManager) statusManager = vornSDK::VTL::smart_ptr<TStatusManager>(new TStatusManager);
  return statusManager.operator->();
}

void ReleaseStatusManager() { statusManager.reset(); }
