// What the status panel reads of the game each frame: the field state, the
// shared button tracker, the equipped weapon and ring with their sockets, and
// the hero's hit points and current class.
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Interface/TStatusPanel.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"

using vornSDK::DX8::CSprite;
using vornSDK::VTL::smart_ptr;

namespace {

// Tracker slots of the charge buttons: 0x10 the weapon, 0x20 the ring.
constexpr int WeaponButton = 0;
constexpr int RingButton = 1;

void ReadSide(TStatusPanelSide& side, const smart_ptr<TItem>& item, uint8_t level, int button) {
  TInterfaceManager& interface = *GetInterfaceManager();
  CSprite* hole = interface.GetSprite("hole_void00");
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
    if (item->socketSerials[k] != 0) {
      if (const smart_ptr<TItem> set = GetItemManager()->GetItem(item->socketSerials[k])) {
        side.sockets[k] = interface.GetSprite(set->iconName);
      }
    } else if (item->sockets[k] == 0) {
      side.sockets[k] = hole;
    }
  }
}

}  // namespace

TStatusPanelControls ReadStatusPanelControls() {
  TStatusPanelControls controls;
  controls.fieldKind = FieldKind;
  controls.stopped = FieldStopFlag != 0;
  if (const TButtonTracker* tracker = SharedButtonTracker.get()) {
    controls.weaponHoldFrames = tracker->holdFrames[WeaponButton];
    controls.ringHoldFrames = tracker->holdFrames[RingButton];
  }
  return controls;
}

TStatusPanelView ReadStatusPanelView() {
  TStatusPanelView view;
  view.fieldKind = FieldKind;
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  view.hpRatio = hero.GetHpRatio();
  view.healPoolRatio = hero.GetHealPoolRatio();
  view.hp = hero.GetHp();
  const TClassRecord& currentClass = hero.GetCurrentClass();
  const smart_ptr<TItem> weapon = GetItemManager()->GetEquipped(TItem::KindWeapon, 0);
  ReadSide(view.weapon, weapon, weapon ? currentClass.GetWeaponLevel(weapon->weaponKind) : 0, WeaponButton);
  ReadSide(view.ring, GetItemManager()->GetEquipped(TItem::KindRing, 0), currentClass.ringLevel, RingButton);
  return view;
}
