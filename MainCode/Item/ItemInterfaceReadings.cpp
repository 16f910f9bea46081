// The interface's reading that the items own: the status panel's view of the
// hero with the equipped weapon and ring and their sockets.
#include "Item/ItemInterfaceReadings.h"

#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "Interface/InterfaceReadings.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"

using vornSDK::DX8::CSprite;
using vornSDK::VTL::smart_ptr;

namespace {

// Fills one side of the panel from the worn item. With an empty slot it returns early: each socket
// shows the hole, and level and durability keep the values the view was made with.
void ReadSide(TStatusPanelSide& side, const smart_ptr<TItem>& item, uint8_t level, int button) {
  TInterfaceManager& interface = *GetInterfaceManager();
  CSprite* hole = interface.GetSprite("hole_void00");
  // Without a tracker the hold frames and grade likewise stay as they were.
  if (const TButtonTracker* tracker = SharedButtonTracker.get()) {
    side.holdFrames = tracker->holdFrames[button];
    side.holdGrade = tracker->grades[button];
  }
  side.equipped = static_cast<bool>(item);
  if (!item) {
    side.sockets.fill(hole);
    return;
  }
  side.level = level;
  side.durability = item->GetDurabilityRatio();
  for (int k = 0; k < 5; ++k) {
    side.sockets[k] = nullptr;
    // A filled socket shows the held item's icon, or null when its serial finds no item. Without a
    // serial, a socket value of 0 shows the hole and any other value leaves null.
    if (item->socketSerials[k] != 0) {
      if (const smart_ptr<TItem> set = GetItemManager()->GetItem(item->socketSerials[k])) {
        side.sockets[k] = interface.GetSprite(set->iconName);
      }
    } else if (item->sockets[k] == 0) {
      side.sockets[k] = hole;
    }
  }
}

TStatusPanelView ReadView() {
  TStatusPanelView view;
  view.fieldKind = FieldKind;
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  view.hpRatio = hero.GetHpRatio();
  view.healPoolRatio = hero.GetHealPoolRatio();
  view.hp = hero.GetHp();
  const TClassRecord& currentClass = hero.GetCurrentClass();
  const smart_ptr<TItem> weapon = GetItemManager()->GetEquipped(TItem::KindWeapon, 0);
  // The level depends on the weapon's kind, so the pointer is tested before it is read; an empty
  // hand passes level 0.
  ReadSide(view.weapon, weapon, weapon ? currentClass.GetWeaponLevel(weapon->weaponKind) : 0, StatusPanelWeaponButton);
  ReadSide(view.ring, GetItemManager()->GetEquipped(TItem::KindRing, 0), currentClass.ringLevel, StatusPanelRingButton);
  return view;
}

}  // namespace

void InstallItemInterfaceReadings() {
  InterfaceReadings.statusPanelView = &ReadView;
}
