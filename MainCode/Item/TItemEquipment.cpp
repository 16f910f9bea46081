// The five equipment slots and the hero's model that wears them: armour
// parts replace the body, hand and leg parts, the weapon (in the dungeon)
// the model's weapon.
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;

namespace {

constexpr const char* BareBody = "cloth10.tob";
constexpr const char* BareBodyTexture = "cloth.ptx/cloth00";
constexpr const char* BareHandsUnderGloves = "glove00.tob";
constexpr const char* BareHands = "glove02.tob";
constexpr const char* BareHandsTexture = "cloth.ptx/glove00";
constexpr const char* BareLegs = "shoes01.tob";
constexpr const char* BareLegsTexture = "cloth.ptx/shoes00";

// Chosen anew at each call, so a part set in the dungeon gets "bt00.ani" and one set elsewhere
// "bt01.ani".
const char* AnimationSet() { return FieldKind == DungeonFieldKind ? "bt00.ani" : "bt01.ani"; }

// The hero's model; null while there is no hero (the slots change alone).
TCharacterModel* HeroModel() {
  TCharacter* hero = GetEventManager()->GetHero();
  return hero == nullptr ? nullptr : &hero->GetModel();
}

// Does nothing on a null model, so callers can change the slots without asking whether a hero
// exists.
void SetPart(TCharacterModel* model, uint32_t part, const std::string& mesh, const std::string& texture) {
  if (model != nullptr) model->SetTob(part, mesh, AnimationSet(), texture);
}

}  // namespace

bool TItemManager::Equip(const ItemPtr& item) {
  TItem& wanted = *item;
  TClassRecord& current = GetStatusManager()->GetHeroStatus()->GetCurrentClass();
  // Both tests must hold: a mask of 6 with class bit 2 and a required level of 10 passes from
  // class level 10 on. Each branch checks this before it touches its slot, so a refused item
  // leaves the worn one in place.
  const bool wearable = (wanted.classMask & current.classBit) != 0 && wanted.requiredLevel <= current.level;
  if (wanted.kind == TItem::KindWeapon) {
    if (!wearable) return false;
    weapon = item;
    TCharacterModel* model = HeroModel();
    // Every weapon record names a model; an item made by hand without one
    // leaves the shown weapon as it is.
    if (FieldKind == DungeonFieldKind && model != nullptr && !wanted.meshName.empty()) {
      model->SetWeapon(0, wanted.meshName, wanted.textureName);
    }
    return true;
  }
  if (wanted.kind == TItem::KindRing) {
    if (!wearable) return false;
    ring = item;
    return true;
  }
  // The armour array has three entries, so the part must be 0 to 2 before it may index it.
  if (wanted.kind != TItem::KindArmour || !wearable || wanted.armourPart > 2) return false;
  const uint16_t part = wanted.armourPart;
  armour[part] = item;
  // The body armour's flag matters only when the hands (part 1) are put on, and counts as 0 with
  // no body armour. Flag 1 selects the hands' alternate mesh.
  const uint8_t bodyGloves = part == 1 && armour[0] ? armour[0]->gloveFlag : 0;
  TCharacterModel* model = HeroModel();
  SetPart(model, part, part == 1 && bodyGloves == 1 ? wanted.altArmourMesh : wanted.armourMesh,
          wanted.armourTexture);
  // The hands' look depends on the body, so a new body sets them again. The nested Equip takes the
  // part 1 path and cannot come back here, so it goes one call deep.
  if (part == 0) {
    if (armour[1]) {
      // The hands show the mesh that suits the new body armour.
      Equip(armour[1]);
    } else {
      SetPart(model, 1, wanted.gloveFlag != 0 ? BareHandsUnderGloves : BareHands, BareHandsTexture);
    }
  }
  return true;
}

void TItemManager::Unequip(uint32_t serial) {
  if (weapon && weapon->serial == serial) weapon.reset();
  if (ring && ring->serial == serial) ring.reset();
  TCharacterModel* model = HeroModel();
  if (armour[0] && armour[0]->serial == serial) {
    armour[0].reset();
    SetPart(model, 0, BareBody, BareBodyTexture);
    // With the body slot now empty no glove flag applies, so worn hands return to their ordinary
    // mesh.
    if (armour[1]) {
      SetPart(model, 1, armour[1]->armourMesh, armour[1]->armourTexture);
    } else {
      SetPart(model, 1, BareHands, BareHandsTexture);
    }
  }
  if (armour[1] && armour[1]->serial == serial) {
    armour[1].reset();
    const bool gloves = armour[0] && armour[0]->gloveFlag != 0;
    SetPart(model, 1, gloves ? BareHandsUnderGloves : BareHands, BareHandsTexture);
  }
  if (armour[2] && armour[2]->serial == serial) {
    armour[2].reset();
    SetPart(model, 2, BareLegs, BareLegsTexture);
  }
}

void TItemManager::UnequipAll() {
  weapon.reset();
  ring.reset();
  for (ItemPtr& part : armour) part.reset();
  TCharacterModel* model = HeroModel();
  SetPart(model, 0, BareBody, BareBodyTexture);
  SetPart(model, 1, BareHands, BareHandsTexture);
  SetPart(model, 2, BareLegs, BareLegsTexture);
}

void TItemManager::EraseFromBoth(ItemMap& from, bool (*drop)(const TItem&)) {
  for (auto it = from.begin(); it != from.end();) {
    if (drop(*it->second)) {
      // A worn twin leaves its slot rather than be worn while gone.
      EmptySlotsHolding(it->first);
      // The key is read from the node in `from`, so that node is erased last; its erase also
      // yields the next iterator.
      allItems.erase(it->first);
      it = from.erase(it);
    } else {
      ++it;
    }
  }
}

void TItemManager::RemoveExtraDungeonItems() {
  // Worn items go through Unequip first, because EraseFromBoth empties slots without changing the
  // model.
  for (ItemPtr* slot : {&weapon, &ring, &armour[0], &armour[1], &armour[2]}) {
    if (*slot && (*slot)->extraDungeon != 0) Unequip((*slot)->serial);
  }
  const auto flagged = [](const TItem& item) { return item.extraDungeon != 0; };
  EraseFromBoth(bag, flagged);
  EraseFromBoth(storage, flagged);
  RemoveExtraClassItems();
}

void TItemManager::RemoveExtraClassItems() {
  // Both ends are included: 101 and 199 go, 100 and 200 stay.
  const auto twin = [](const TItem& item) { return item.itemId >= 101 && item.itemId <= 199; };
  EraseFromBoth(bag, twin);
  EraseFromBoth(storage, twin);
  // Whatever is left loses its flag. After RemoveExtraDungeonItems no flagged item remains here;
  // called alone, this keeps flagged items of other ids as ordinary ones.
  for (ItemMap* held : {&bag, &storage}) {
    for (auto& [serial, item] : *held) item->extraDungeon = 0;
  }
}
