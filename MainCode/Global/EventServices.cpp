/*
 * Forwards the lower subsystems' calls to function pointers held in the EventServices table, plus
 * one separate pointer for object visibility. VORN_HOOK tests the pointer at each call, so a slot
 * still null throws instead of being called. Nothing is cached or changed on the way: arguments,
 * references and pointers pass straight through.
 */
#include "Global/EventServices.h"

#include "Global/EventObjectVisibility.h"
#include "Global/InstalledHook.h"

using vornSDK::DX8::CFrame;
using vornSDK::VTL::smart_ptr;

// The slots have constant null initialisers, so the table is ready before any static constructor
// runs and a hook installed early is not overwritten.
TEventServices EventServices;

smart_ptr<THitEffect> PlayEventEffect(uint32_t effectNo, CFrame* parent, CFrame* positionFrame, CFrame* baseFrame,
                                      CFrame* local, const D3DXVECTOR3* offset, const D3DXVECTOR3* direction,
                                      float setupValue, TCharacter* owner) {
  return VORN_HOOK(EventServices.playEffect, "PlayEffect")(effectNo, parent, positionFrame, baseFrame, local, offset,
                                                           direction, setupValue, owner);
}
void CreateEventEffect(const smart_ptr<THitEffect>& effect) {
  VORN_HOOK(EventServices.createEffect, "CreateEffect")(effect);
}
TCharacter* GetEventHero() { return VORN_HOOK(EventServices.hero, "EventHero")(); }
// The reference is the one the hook returns, so assigning through it replaces the holder's own
// pointer.
smart_ptr<CFrame>& GetEventScene() { return VORN_HOOK(EventServices.scene, "EventScene")(); }
smart_ptr<CFrame>& GetEventCameraFrame() { return VORN_HOOK(EventServices.cameraFrame, "EventCameraFrame")(); }
uint16_t GetEventGlobalFlag(uint32_t id) { return VORN_HOOK(EventServices.globalFlag, "GlobalFlag")(id); }
void SetEventGlobalFlag(uint32_t id, uint32_t value) {
  // The value goes in with 32 bits but GetEventGlobalFlag returns 16, so only 0 to 65535 can read
  // back unchanged.
  VORN_HOOK(EventServices.setGlobalFlag, "SetGlobalFlag")(id, value);
}
bool IsEventBusy() { return VORN_HOOK(EventServices.busy, "EventBusy")(); }
void StartGameEvent(const std::string& name, std::string argument) {
  // The argument is a by-value copy of its own, so it can be moved into the hook without copying
  // the text again.
  VORN_HOOK(EventServices.startEvent, "StartEvent")(name, std::move(argument));
}
void NotifyPopPointCleared(uint32_t popPointId) {
  VORN_HOOK(EventServices.popPointCleared, "PopPointCleared")(popPointId);
}
const std::map<uint32_t, TCharacter*>& GetEventCharacterObjects() {
  return VORN_HOOK(EventServices.characterObjects, "CharacterObjects")();
}
TCharacter* GetEventObjectCharacter(uint32_t number) {
  return VORN_HOOK(EventServices.objectCharacter, "ObjectCharacter")(number);
}
void RemoveEventObject(TEventObject* object) { VORN_HOOK(EventServices.removeObject, "RemoveObject")(object); }

bool (*EventObjectVisibleHook)(uint32_t number) = nullptr;
bool IsEventObjectVisible(uint32_t number) { return VORN_HOOK(EventObjectVisibleHook, "ObjectVisible")(number); }
