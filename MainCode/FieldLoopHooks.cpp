/*
 * Connects the field loops to the game's managers by filling the shared FieldLoopServices table,
 * through which the loops then call. Entries that need a manager fetch it at the moment of the
 * call, so they reach the current one even after a reset has replaced it. Installing only stores
 * functions and touches no manager, but the calls dereference what they fetch without a test, so
 * the managers must exist by the time a loop runs.
 */
#include "FieldLoopHooks.h"

#include "Animation/TAnimationList.h"
#include "Char/CharacterCreation.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Char/THeroInput.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Hit/THitManager.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/FieldLoopServices.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

using vornSDK::VTL::smart_ptr;

namespace {

TEventManager& Events() { return *GetEventManager(); }
THeroStatus& Hero() { return *GetStatusManager()->GetHeroStatus(); }

// False means nothing is equipped in that place, and then look is left as the caller had it. For
// kinds other than armour altMesh is not written either, so a reused look keeps its earlier value
// there.
bool EquippedLook(uint32_t kind, uint32_t piece, TEquippedLook* look) {
  const TItemManager::ItemPtr item = GetItemManager()->GetEquipped(kind, piece);
  if (!item) return false;
  if (kind == TItem::KindArmour) {
    look->mesh = item->armourMesh;
    look->altMesh = item->altArmourMesh;
    look->texture = item->armourTexture;
  } else {
    look->mesh = item->meshName;
    look->texture = item->textureName;
  }
  look->gloveFlag = item->gloveFlag;
  return true;
}

// Takes the request in a single call and splits it, so the code, map name and entry belong
// together. Both outputs are written whatever the code is, and both pointers must be valid.
uint32_t TakeSceneRequest(std::string* mapName, uint32_t* entry) {
  const SceneRequest request = Events().TakeSceneRequest();
  *mapName = request.mapName;
  *entry = request.entry;
  return request.code;
}

}  // namespace

void InstallFieldLoopServices() {
  TFieldLoopServices& s = FieldLoopServices;
  s.loadMapEvents = [](TIMap& map, const FieldFrame& scene, const FieldFrame& camera, const FieldFrame& target) {
    Events().LoadMapEvents(map, scene, camera, target);
  };
  s.placeEventObjects = [] { Events().ProjectShadows(); };
  s.runLoadScripts = [] { Events().RunLoadScripts(); };
  s.updateEvents = [] { Events().Update(); };
  s.checkTriggers = [] { Events().CheckTriggers(); };
  s.updateEventEffects = [] { Events().UpdateEffects(); };
  s.updateEventCharacters = [] { Events().UpdateCharacters(); };
  s.updateObjectVisuals = [] { Events().UpdateObjectVisuals(); };
  s.runQueues = [] { Events().RunQueues(); };
  s.isEventBusy = [] { return Events().IsBusy(); };
  s.isEventCameraActive = [] { return Events().IsEventCameraActive(); };
  s.startEvent = [](const std::string& name, const std::string& argument) { Events().StartEvent(name, argument); };
  s.takeSceneRequest = &TakeSceneRequest;
  s.addHeroEventObject = [](TCharacter* hero, TIMap* map) {
    Events().AddEventObject(smart_ptr<TEventObject>(new TEventObject(hero, map)));
  };
  s.setEventHero = [](const FieldCharacter& hero) { Events().SetHero(hero); };
  // Any nonzero value sets the flag, and messageWindowLayer reads it back as 1, so storing 5
  // returns 1.
  s.setMessageWindowLayer = [](uint8_t flag) { GetMessageWindow()->drawOrderFlag = flag != 0; };
  s.messageWindowLayer = []() -> uint8_t { return GetMessageWindow()->drawOrderFlag ? 1 : 0; };
  s.drawMessageWindow = [] { GetMessageWindow()->Draw(); };

  s.clearHits = [] { GetHitManager()->Clear(); };
  s.addHitTarget = [](TCharacter* character) { GetHitManager()->AddCharacter(character); };
  s.updateHits = [] { GetHitManager()->Update(); };
  s.classSkillCountdown = [] { return Hero().GetClassSkillCountdown(); };
  s.restoreClassSkillEffect = [](TCharacter* hero) { Hero().RestoreClassSkillEffect(hero); };
  s.resetClassCounters = [] { Hero().ResetClassCounters(); };
  s.updateHealOverTime = [] { Hero().UpdateHealOverTime(); };

  // The hero comes back twice: as the handle and, through character, as a bare pointer taken from
  // that handle. The bare pointer keeps nothing alive, so it must not outlive the hero's owners.
  s.createHero = [](bool dungeon, const D3DXVECTOR3& position, const D3DXVECTOR3& direction, FieldFrame& parent,
                    TCharacter** character) {
    FieldCharacter hero = CreateHero(dungeon, position, direction, parent);
    *character = hero.get();
    return hero;
  };
  // Takes the hero out of the field manager, the body registry and the hit manager. Each is keyed
  // by id, and another character may by now be registered under the same one, so an entry is
  // removed only if it still points at this very hero.
  s.releaseHero = [](TCharacter* hero) {
    // Read before anything is removed: should a removal drop the last owner, the pointer would no
    // longer be usable. From here on hero is only compared, not dereferenced.
    const uint32_t id = hero->GetId();
    TFieldManager& fields = *GetFieldManager();
    if (fields.FindCharacter(id) == hero) fields.RemoveCharacter(id);
    const TBodyRegistry::BodyMap& bodies = GetBodyRegistry().GetBodies();
    // The end test must come first, as body->second is valid only for an entry that was found.
    if (const auto body = bodies.find(id); body != bodies.end() && body->second == hero) UnregisterBody(id);
    THitManager& hits = *GetHitManager();
    if (const auto target = hits.GetCharacters().find(id); target != hits.GetCharacters().end() && target->second == hero) {
      hits.RemoveTarget(id);
    }
  };
  s.loadVoices = [](TCharacter* hero, const std::string& table) { hero->LoadVoices(table); };
  // Gives a bare pointer without a share in the node's ownership.
  s.bodyNode = [](TCharacter* hero) { return hero->GetBodyNode().get(); };
  s.direction = [](TCharacter* hero) { return hero->GetDirection(); };
  s.setCameraDirection = [](TCharacter* hero, const D3DXVECTOR3& direction) {
    hero->GetHeroInput().SetCameraPosition(direction);
  };
  s.setTob = [](TCharacter* hero, uint32_t part, const std::string& mesh, const std::string& animation,
                const std::string& texture) { hero->GetModel().SetTob(part, mesh, animation, texture); };
  s.setPart = [](TCharacter* hero, uint8_t id, const std::string& mesh, const std::string& animation,
                 const std::string& texture) { hero->GetModel().SetPart(id, mesh, animation, texture); };
  s.setWeapon = [](TCharacter* hero, const std::string& mesh, const std::string& texture) {
    hero->GetModel().SetWeapon(0, mesh, texture);
  };
  s.animationKeys = [](TCharacter* hero) { return hero->GetAnimationList().fileName; };
  s.equippedLook = &EquippedLook;
}
