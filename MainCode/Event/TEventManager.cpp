#include "Event/TEventManager.h"

#include "Char/TCharacter.h"
#include "Common/TCheckedReader.h"
#include "Event/TEventObject.h"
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
  LogPartialOnce("TEventManager",
                 "flags with their hooks, the hero, the event objects and the scene only; started events and effects "
                 "are recorded");
}

TEventManager::~TEventManager() {
  createdEffects.clear();
  playedEffects.clear();
  characterObjects.clear();
  eventObjects.clear();
  scene.reset();
  hero.reset();
}

void TEventManager::StartEvent(const std::string& scriptName, const std::string& argument) {
  LogPartialOnce("TEventManager::StartEvent", "no scripts yet; the start is recorded");
  startedEvents.emplace_back(scriptName, argument);
}

void TEventManager::NotifyPopPoint(uint32_t placementId) {
  LogPartialOnce("TEventManager::NotifyPopPoint", "no triggers watch pop points yet; the id is recorded");
  notifiedPopPoints.push_back(placementId);
}

bool TEventManager::IsBusy() const {
  LogPartialOnce("TEventManager::IsBusy", "no events run yet; the busy state is set by hand");
  return busy;
}

void TEventManager::SetHero(VTL::smart_ptr<TCharacter> newHero) { hero = std::move(newHero); }

TCharacter* TEventManager::GetHero() const { return hero.get(); }

void TEventManager::AddEventObject(VTL::smart_ptr<TEventObject> object) {
  const uint32_t number = object->GetNumber();
  characterObjects.erase(number);
  if (object->HasCharacter()) characterObjects[number] = object->GetCharacter();
  eventObjects[number] = std::move(object);
}

void TEventManager::RemoveEventObject(uint32_t number) {
  characterObjects.erase(number);
  eventObjects.erase(number);
}

TEventObject* TEventManager::GetEventObject(uint32_t number) const {
  const auto found = eventObjects.find(number);
  return found == eventObjects.end() ? nullptr : found->second.get();
}

VTL::smart_ptr<THitEffect> TEventManager::PlayEffect(uint32_t effectNo, CFrame* parent, CFrame* positionFrame,
                                                     CFrame* baseFrame, CFrame* local, const D3DXVECTOR3* offset,
                                                     const D3DXVECTOR3* direction, float setupValue,
                                                     TCharacter* owner) {
  LogPartialOnce("TEventManager::PlayEffect", "there is no event effect set yet; the request is recorded");
  VTL::smart_ptr<THitEffect> effect(new THitEffect(effectNo));
  playedEffects.push_back(
      {effectNo, parent, positionFrame, baseFrame, local, *offset, *direction, setupValue, owner, effect});
  return effect;
}

void TEventManager::CreateEffect(const VTL::smart_ptr<THitEffect>& effect) {
  LogPartialOnce("TEventManager::CreateEffect", "there is no event effect set yet; the effect is recorded");
  createdEffects.push_back(effect);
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
  busy = false;
  localFlags.clear();
  dungeonFlags.clear();
  globalFlags.clear();
}

TEventManager* GetEventManager() {
  if (!eventManager) eventManager = VTL::smart_ptr<TEventManager>(new TEventManager);
  return eventManager.operator->();
}

void ReleaseEventManager() { eventManager.reset(); }
