#include "Event/TEventManager.h"

#include "Global/PartialNotice.h"
#include "VTL/smart_ptr.h"

namespace {
vornSDK::VTL::smart_ptr<TEventManager> eventManager;
}

TEventManager::TEventManager() { LogPartialOnce("TEventManager", "global flags only; started events are recorded"); }

uint16_t TEventManager::GetGlobalFlag(uint32_t id) const {
  const auto found = globalFlags.find(id);
  return found == globalFlags.end() ? 0 : found->second;
}

void TEventManager::StartEvent(const std::string& scriptName, const std::string& argument) {
  LogPartialOnce("TEventManager::StartEvent", "no scripts yet; the start is recorded");
  startedEvents.emplace_back(scriptName, argument);
}

TEventManager* GetEventManager() {
  if (!eventManager) eventManager = vornSDK::VTL::smart_ptr<TEventManager>(new TEventManager);
  return eventManager.operator->();
}

void ReleaseEventManager() { eventManager.reset(); }
