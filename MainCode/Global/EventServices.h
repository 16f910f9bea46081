// What the subsystems below the event system use of the event manager: its
// effect set, the hero it holds, the scene, the global flags and the events
// it runs. The event library installs the hooks at start-up
// (Event/EventServicesInstall.h); a hook used before that raises
// CNullPointerException naming it. The meanings are the event manager's
// (Event/TEventManager.h).
#pragma once

#include <d3dx8math.h>

#include <cstdint>
#include <map>
#include <string>

#include "VTL/smart_ptr.h"

class TCharacter;
class TEventObject;
class THitEffect;
namespace vornSDK::DX8 {
class CFrame;
}

struct TEventServices {
  vornSDK::VTL::smart_ptr<THitEffect> (*playEffect)(uint32_t effectNo, vornSDK::DX8::CFrame* parent,
                                                    vornSDK::DX8::CFrame* positionFrame,
                                                    vornSDK::DX8::CFrame* baseFrame, vornSDK::DX8::CFrame* local,
                                                    const D3DXVECTOR3* offset, const D3DXVECTOR3* direction,
                                                    float setupValue, TCharacter* owner) = nullptr;
  void (*createEffect)(const vornSDK::VTL::smart_ptr<THitEffect>& effect) = nullptr;
  TCharacter* (*hero)() = nullptr;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& (*scene)() = nullptr;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& (*cameraFrame)() = nullptr;
  uint16_t (*globalFlag)(uint32_t id) = nullptr;
  void (*setGlobalFlag)(uint32_t id, uint32_t value) = nullptr;
  bool (*busy)() = nullptr;
  void (*startEvent)(const std::string& name, std::string argument) = nullptr;
  void (*popPointCleared)(uint32_t popPointId) = nullptr;
  const std::map<uint32_t, TCharacter*>& (*characterObjects)() = nullptr;
  TCharacter* (*objectCharacter)(uint32_t number) = nullptr;
  void (*removeObject)(TEventObject* object) = nullptr;
};
extern TEventServices EventServices;

vornSDK::VTL::smart_ptr<THitEffect> PlayEventEffect(uint32_t effectNo, vornSDK::DX8::CFrame* parent,
                                                    vornSDK::DX8::CFrame* positionFrame,
                                                    vornSDK::DX8::CFrame* baseFrame, vornSDK::DX8::CFrame* local,
                                                    const D3DXVECTOR3* offset, const D3DXVECTOR3* direction,
                                                    float setupValue, TCharacter* owner);
void CreateEventEffect(const vornSDK::VTL::smart_ptr<THitEffect>& effect);
// Null while the event system holds no hero.
TCharacter* GetEventHero();
vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetEventScene();
// The frame the event camera looks through.
vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetEventCameraFrame();
uint16_t GetEventGlobalFlag(uint32_t id);
void SetEventGlobalFlag(uint32_t id, uint32_t value);
// True while an event or a direct command runs.
bool IsEventBusy();
void StartGameEvent(const std::string& name, std::string argument);
// Every enemy of the pop point is gone: its cleared event may run.
void NotifyPopPointCleared(uint32_t popPointId);
// The characters of the event objects, by object number.
const std::map<uint32_t, TCharacter*>& GetEventCharacterObjects();
// The character of an event object; null without the object or a character.
TCharacter* GetEventObjectCharacter(uint32_t number);
// Takes the event object out of the event manager.
void RemoveEventObject(TEventObject* object);
