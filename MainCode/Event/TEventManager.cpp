#include "Event/TEventManager.h"

#include "Char/TCharacter.h"
#include "Global/PartialNotice.h"
#include "HitEffect/THitEffect.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {
VTL::smart_ptr<TEventManager> eventManager;
}

TEventManager::TEventManager() {
  LogPartialOnce("TEventManager", "global flags, the hero and the scene only; started events and effects are recorded");
}

TEventManager::~TEventManager() {
  playedEffects.clear();
  scene.reset();
  hero.reset();
}

uint16_t TEventManager::GetGlobalFlag(uint32_t id) const {
  const auto found = globalFlags.find(id);
  return found == globalFlags.end() ? 0 : found->second;
}

void TEventManager::StartEvent(const std::string& scriptName, const std::string& argument) {
  LogPartialOnce("TEventManager::StartEvent", "no scripts yet; the start is recorded");
  startedEvents.emplace_back(scriptName, argument);
}

void TEventManager::SetHero(VTL::smart_ptr<TCharacter> newHero) { hero = std::move(newHero); }

TCharacter* TEventManager::GetHero() const { return hero.get(); }

void TEventManager::RemoveEventObject(uint32_t number) {
  (void)number;
  LogPartialOnce("TEventManager::RemoveEventObject", "there are no event objects yet");
}

VTL::smart_ptr<THitEffect> TEventManager::PlayEffect(uint32_t effectNo, CFrame* parent, CFrame* positionFrame,
                                                     CFrame* baseFrame, CFrame* local, const D3DXVECTOR3* offset,
                                                     const D3DXVECTOR3* direction, float setupValue,
                                                     TCharacter* owner) {
  LogPartialOnce("TEventManager::PlayEffect", "there is no event effect set yet; the request is recorded");
  playedEffects.push_back({effectNo, parent, positionFrame, baseFrame, local, *offset, *direction, setupValue, owner});
  return VTL::smart_ptr<THitEffect>(new THitEffect(effectNo));
}

TEventManager* GetEventManager() {
  if (!eventManager) eventManager = VTL::smart_ptr<TEventManager>(new TEventManager);
  return eventManager.operator->();
}

void ReleaseEventManager() { eventManager.reset(); }
