/*
 * Connects the event services table to the event manager through small forwarding functions. Each
 * of them fetches the manager when it is called, so no pointer to it is stored here. The
 * visibility test goes into a hook of its own, beside the table.
 */
#include "Event/EventServicesInstall.h"

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Global/EventObjectVisibility.h"
#include "Global/EventServices.h"
#include "HitEffect/THitEffect.h"

using vornSDK::DX8::CFrame;
using vornSDK::VTL::smart_ptr;

namespace {

smart_ptr<THitEffect> PlayEffect(uint32_t effectNo, CFrame* parent, CFrame* positionFrame, CFrame* baseFrame,
                                 CFrame* local, const D3DXVECTOR3* offset, const D3DXVECTOR3* direction,
                                 float setupValue, TCharacter* owner) {
  return GetEventManager()->PlayEffect(effectNo, parent, positionFrame, baseFrame, local, offset, direction,
                                       setupValue, owner);
}
void CreateEffect(const smart_ptr<THitEffect>& effect) { GetEventManager()->CreateEffect(effect); }
TCharacter* Hero() { return GetEventManager()->GetHero(); }
smart_ptr<CFrame>& Scene() { return GetEventManager()->GetScene(); }
smart_ptr<CFrame>& CameraFrame() { return GetEventManager()->GetCameraFrame(); }
uint16_t GlobalFlag(uint32_t id) { return GetEventManager()->GetGlobalFlag(id); }
void SetGlobalFlag(uint32_t id, uint32_t value) { GetEventManager()->SetGlobalFlag(id, value); }
bool Busy() { return GetEventManager()->IsBusy(); }
void StartEvent(const std::string& name, std::string argument) {
  GetEventManager()->StartEvent(name, std::move(argument));
}
void PopPointCleared(uint32_t popPointId) { GetEventManager()->NotifyPopPointCleared(popPointId); }
const std::map<uint32_t, TCharacter*>& CharacterObjects() { return GetEventManager()->GetCharacterObjects(); }
// Answers null both for an unknown number and for an object without a character; HasCharacter is
// asked before the character is fetched.
TCharacter* ObjectCharacter(uint32_t number) {
  const TEventObject* object = GetEventManager()->GetEventObject(number);
  return object != nullptr && object->HasCharacter() ? object->GetCharacter() : nullptr;
}
// The object must not be null, as its number is read to name it to the manager.
void RemoveObject(TEventObject* object) { GetEventManager()->RemoveEventObject(object->GetNumber()); }
// A number without an object counts as not visible.
bool ObjectVisible(uint32_t number) {
  const TEventObject* object = GetEventManager()->GetEventObject(number);
  return object != nullptr && object->IsVisible();
}

}  // namespace

void InstallEventServices() {
  // The functions are matched to the members by position, so their order must follow the
  // declaration of the table. Scene and CameraFrame have the same signature: swapping them would
  // still compile, and callers would get the wrong frame.
  EventServices = {&PlayEffect,     &CreateEffect,    &Hero,           &Scene,          &CameraFrame,
                   &GlobalFlag,     &SetGlobalFlag,   &Busy,           &StartEvent,     &PopPointCleared,
                   &CharacterObjects, &ObjectCharacter, &RemoveObject};
  EventObjectVisibleHook = &ObjectVisible;
}
