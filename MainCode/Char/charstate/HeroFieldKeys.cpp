#include "Char/charstate/HeroFieldKeys.h"

#include <iterator>

#include "Char/TCharacter.h"
#include "Char/composite/TButtonEvent.h"
#include "Global/EventServices.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Sound/TSoundManager.h"

uint32_t SelectedEquipmentKind = TItem::KindWeapon;

namespace {

constexpr int KeyQ = 0x51;
constexpr int KeyW = 0x57;
constexpr int KeyOne = 0x31;
constexpr uint32_t ShortcutCount = 8;
constexpr uint32_t NoSuchItemSe = 3;
constexpr uint32_t EquippedSe = 5;
constexpr uint32_t RefusedSe = 25;

bool KeyWentDown(int virtualKey) { return SharedInput->GetKeyTrigger(virtualKey, true); }

void Select(uint32_t kind, const char* notice) {
  if (SelectedEquipmentKind == kind) return;
  GetInterfaceManager()->ShowNotice(notice, true);
  SelectedEquipmentKind = kind;
}

void PlaySe(uint32_t id) { GetSoundManager()->PlaySe(id, 0, false, true); }

}  // namespace

void HandleEquipmentKeys() {
  if (KeyWentDown(KeyQ)) {
    Select(TItem::KindWeapon, "武器に切り替えました");
    return;
  }
  if (KeyWentDown(KeyW)) {
    Select(TItem::KindRing, "指輪に切り替えました");
    return;
  }
  for (uint32_t number = 1; number <= ShortcutCount; ++number) {
    if (KeyWentDown(KeyOne + static_cast<int>(number) - 1)) {
      EquipBagItemByNumber(number);
      return;
    }
  }
}

void EquipBagItemByNumber(uint32_t number) {
  TItemManager::ItemList listed;
  GetItemManager()->ListItems(listed, SelectedEquipmentKind, TItemManager::ListBagById, 0, ShortcutCount);
  if (number == 0 || number > listed.size()) {
    PlaySe(NoSuchItemSe);
    return;
  }
  if (!GetItemManager()->Equip(std::next(listed.begin(), number - 1)->second)) {
    PlaySe(RefusedSe);
    return;
  }
  PlaySe(EquippedSe);
  // The hero is the character of event object 0; a charge in progress is lost.
  if (TCharacter* hero = GetEventObjectCharacter(0)) hero->GetButtonEvent().ClearAttackQueue();
  if (SelectedEquipmentKind == TItem::KindWeapon) {
    SharedButtonTracker->ResetFirst();
  } else {
    SharedButtonTracker->ResetSecond();
  }
}
