// What the field loops need of the subsystems above the world: the hero and
// its model, the hit and status managers, the event manager with its message
// window, and the item manager's equipment. The game's top installs the hooks
// before the first loop runs (a test may install its own); a hook used before
// it is installed raises CNullPointerException naming it.
#pragma once

#include <d3dx8math.h>

#include <cstdint>
#include <string>

#include "Common/vornException.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"

class TCharacter;
class TIMap;

using FieldFrame = vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>;
using FieldCharacter = vornSDK::VTL::smart_ptr<TCharacter>;

// What an equipped piece shows on the hero's model.
struct TEquippedLook {
  std::string mesh;
  // The hands' mesh worn under a body armour with its glove flag set.
  std::string altMesh;
  std::string texture;
  uint8_t gloveFlag = 0;
};

struct TFieldLoopServices {
  // ---- events
  void (*loadMapEvents)(TIMap& map, const FieldFrame& scene, const FieldFrame& camera,
                        const FieldFrame& target) = nullptr;
  void (*placeEventObjects)() = nullptr;
  void (*runLoadScripts)() = nullptr;
  void (*updateEvents)() = nullptr;
  void (*checkTriggers)() = nullptr;
  void (*updateEventEffects)() = nullptr;
  void (*updateEventCharacters)() = nullptr;
  void (*updateObjectVisuals)() = nullptr;
  // The command queues of a stopped field and of the loading loop.
  void (*runQueues)() = nullptr;
  bool (*isEventBusy)() = nullptr;
  bool (*isEventCameraActive)() = nullptr;
  void (*startEvent)(const std::string& name, const std::string& argument) = nullptr;
  // The pending scene request's code (6: none), map and entry; leaves code 6.
  uint32_t (*takeSceneRequest)(std::string* mapName, uint32_t* entry) = nullptr;
  // The hero wrapped in an event object and filed; then handed over as the hero.
  void (*addHeroEventObject)(TCharacter* hero, TIMap* map) = nullptr;
  void (*setEventHero)(const FieldCharacter& hero) = nullptr;
  void (*setMessageWindowLayer)(uint8_t flag) = nullptr;
  uint8_t (*messageWindowLayer)() = nullptr;
  void (*drawMessageWindow)() = nullptr;

  // ---- hits and statuses
  void (*clearHits)() = nullptr;
  void (*addHitTarget)(TCharacter* character) = nullptr;
  void (*updateHits)() = nullptr;
  uint16_t (*classSkillCountdown)() = nullptr;
  void (*restoreClassSkillEffect)(TCharacter* hero) = nullptr;
  void (*resetClassCounters)() = nullptr;
  void (*updateHealOverTime)() = nullptr;

  // ---- the hero
  // The new hero's holder, and the hero itself in `character` (the loops
  // hold it without knowing its type).
  FieldCharacter (*createHero)(bool dungeon, const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                               FieldFrame& parent, TCharacter** character) = nullptr;
  // A loop going away takes its hero out of the field's, the bodies' and the
  // hits' registries, which keep plain pointers; entries filed since under the
  // same id for another character stay.
  void (*releaseHero)(TCharacter* hero) = nullptr;
  void (*loadVoices)(TCharacter* hero, const std::string& table) = nullptr;
  vornSDK::DX8::CFrame* (*bodyNode)(TCharacter* hero) = nullptr;
  D3DXVECTOR3 (*direction)(TCharacter* hero) = nullptr;
  void (*setCameraDirection)(TCharacter* hero, const D3DXVECTOR3& direction) = nullptr;
  // The hero model's body, hands and feet (parts 0 to 4), an attachment on a
  // part node, and the weapon.
  void (*setTob)(TCharacter* hero, uint32_t part, const std::string& mesh, const std::string& animation,
                 const std::string& texture) = nullptr;
  void (*setPart)(TCharacter* hero, uint8_t id, const std::string& mesh, const std::string& animation,
                  const std::string& texture) = nullptr;
  void (*setWeapon)(TCharacter* hero, const std::string& mesh, const std::string& texture) = nullptr;
  // The name of the hero's animation key table, which a part's mesh may take
  // in place of an animation file.
  std::string (*animationKeys)(TCharacter* hero) = nullptr;

  // ---- items
  // The look of the equipped item of the kind (8 weapon, 16 ring, 32 armour
  // of the piece); false when nothing is worn there.
  bool (*equippedLook)(uint32_t kind, uint32_t piece, TEquippedLook* look) = nullptr;
};
extern TFieldLoopServices FieldLoopServices;

// The hook, or CNullPointerException naming it when it is not installed.
template <class Hook>
Hook FieldHook(Hook hook, const char* name) {
  if (hook == nullptr) {
    throw vornSDK::Common::CNullPointerException(std::string("field loop hook ") + name + " not installed",
                                                 __FILE__, __LINE__);
  }
  return hook;
}
#define FIELD_HOOK(name) FieldHook(FieldLoopServices.name, #name)
