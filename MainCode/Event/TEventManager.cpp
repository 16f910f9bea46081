#include "Event/TEventManager.h"

#include "Char/TCharacter.h"
#include "Common/TCheckedReader.h"
#include "Global/PartialNotice.h"
#include "Global/SaveStream.h"
#include "HitEffect/THitEffect.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {
VTL::smart_ptr<TEventManager> eventManager;

// Worked out again at every load, never carried in the save.
bool IsDerivedFlag(uint32_t id) { return id == 993 || id == 10000 || id == 11998 || id == 12000; }
}

TEventManager::TEventManager() {
  LogPartialOnce("TEventManager", "flags with their hooks, the hero and the scene only; started events and effects are recorded");
}

TEventManager::~TEventManager() {
  playedEffects.clear();
  scene.reset();
  hero.reset();
}

void TEventManager::StartEvent(const std::string& scriptName, const std::string& argument) {
  LogPartialOnce("TEventManager::StartEvent", "no scripts yet; the start is recorded");
  startedEvents.emplace_back(scriptName, argument);
}

bool TEventManager::IsBusy() const {
  LogPartialOnce("TEventManager::IsBusy", "no events run yet; the busy state is set by hand");
  return busy;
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

void TEventManager::ResetDungeonFlags() {
  dungeonFlags.clear();
  for (uint32_t id : {9006u, 9007u}) {
    if (GetGlobalFlag(id) == 2) SetGlobalFlag(id, 1);
  }
  for (uint32_t id : {9006u, 9007u}) {
    if (GetGlobalFlag(id) == 3) SetGlobalFlag(id, 0);
  }
}

void TEventManager::Save(Common::IByteStream& stream) const {
  WRITE_SAVE_VALUE(uint32_t, stream, globalFlags.size());
  for (const auto& [id, value] : globalFlags) {
    WRITE_SAVE_VALUE(uint32_t, stream, id);
    WRITE_SAVE_VALUE(uint32_t, stream, IsDerivedFlag(id) ? 0 : value);
  }
}

void TEventManager::Load(Common::IByteStream& stream) {
  Reset();
  TCheckedReader in(stream, "save file event flag block");
  const uint32_t count = in.Count("flag count", 8);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t id = in.U32("flag id");
    SetGlobalFlag(id, in.U32("flag value"));
  }
}

void TEventManager::Reset() {
  localFlags.clear();
  dungeonFlags.clear();
  globalFlags.clear();
}

TEventManager* GetEventManager() {
  if (!eventManager) eventManager = VTL::smart_ptr<TEventManager>(new TEventManager);
  return eventManager.operator->();
}

void ReleaseEventManager() { eventManager.reset(); }
