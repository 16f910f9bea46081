/*
 * Polls the keyboard and acts on one key at most per call, since each match returns. Q and W
 * change the shared kind. A number key hands that kind and its position to the bag's equip call,
 * and the answer picks the sound and decides whether the hero's input is reset.
 */
#include "Char/charstate/HeroFieldKeys.h"

#include "Char/TCharacter.h"
#include "Char/composite/TButtonEvent.h"
#include "Global/EventServices.h"
#include "Global/ItemServices.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Sound/TSoundManager.h"

uint32_t SelectedEquipmentKind = EquippedWeapon;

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
  // Pressing the key of the kind already chosen shows no second notice.
  if (SelectedEquipmentKind == kind) return;
  GetInterfaceManager()->ShowNotice(notice, true);
  SelectedEquipmentKind = kind;
}

void PlaySe(uint32_t id) { GetSoundManager()->PlaySe(id, 0, false, true); }

}  // namespace

void HandleEquipmentKeys() {
  if (KeyWentDown(KeyQ)) {
    Select(EquippedWeapon, "武器に切り替えました");
    return;
  }
  if (KeyWentDown(KeyW)) {
    Select(EquippedRing, "指輪に切り替えました");
    return;
  }
  for (uint32_t number = 1; number <= ShortcutCount; ++number) {
    // The digit keys have consecutive codes: number 3 tests 0x31 + 3 - 1 = 0x33, the key 3.
    if (KeyWentDown(KeyOne + static_cast<int>(number) - 1)) {
      EquipBagItemByNumber(number);
      return;
    }
  }
}

void EquipBagItemByNumber(uint32_t number) {
  const TListedEquip answer = EquipListedBagItem(SelectedEquipmentKind, number, ShortcutCount);
  if (answer == TListedEquip::Missing) {
    PlaySe(NoSuchItemSe);
    return;
  }
  if (answer == TListedEquip::Refused) {
    PlaySe(RefusedSe);
    return;
  }
  // Both failures have returned by now, so a refused or missing item leaves the queue and the
  // button holds untouched.
  PlaySe(EquippedSe);
  // The hero is the character of event object 0; a charge in progress is lost.
  if (TCharacter* hero = GetEventObjectCharacter(0)) hero->GetButtonEvent().ClearAttackQueue();
  if (SelectedEquipmentKind == EquippedWeapon) {
    SharedButtonTracker->ResetFirst();
  } else {
    SharedButtonTracker->ResetSecond();
  }
}
