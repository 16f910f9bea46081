// The extra dungeon entrance's two chests: a weapon for the hero's class and
// one ring of six, each once per visit; away from the entrance both hide.
#include "Common/vornRandom.h"
#include "Common/vornString.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Facility/FacilityScripts.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "EventCommand/TGimmickCommands.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace niseScript {

namespace {

constexpr uint32_t OpenMotion = 1;
constexpr uint32_t FirstRing = 4100;
constexpr uint32_t RingCount = 6;

// The weapon each class bit is given.
struct ClassWeapon {
  uint32_t classBits;
  uint32_t itemId;
};
constexpr ClassWeapon ClassWeapons[] = {
    {0x10 | 0x80 | 0x20000, 3050},
    {0x1 | 0x20 | 0x40 | 0x400 | 0x2000 | 0x4000 | 0x40000, 3250},
    {0x2 | 0x8 | 0x10000, 3550},
    {0x4 | 0x100 | 0x200 | 0x800 | 0x1000 | 0x8000 | 0x80000, 3750},
};

uint32_t WeaponOfTheClass() {
  const uint32_t bit = GetStatusManager()->GetHeroStatus()->GetCurrentClass().classBit;
  for (const ClassWeapon& weapon : ClassWeapons) {
    if ((weapon.classBits & bit) != 0) return weapon.itemId;
  }
  return ClassWeapons[0].itemId;
}

// Drawn only when the chest opens.
uint32_t AnyRing() { return FirstRing + vornSDK::Common::GetRandom().Next() % RingCount; }

// A full pocket refuses and leaves the chest as it is. Otherwise the chest
// opens (a queued motion) while the item is made and handed over at once:
// the notice is not forced, so a waiting notice drops it; the pocket's room
// was asked first, so the bag takes it.
void OpenChest(uint32_t eventNumber, uint32_t kind, const char* refusal, uint32_t (*chooseItem)()) {
  TItemManager& items = *GetItemManager();
  if (!items.HasRoom(kind)) {
    GetInterfaceManager()->ShowNotice(refusal, false);
    return;
  }
  TEventObject* chest = FindPlainObject(eventNumber);
  if (chest != nullptr) File(new TStepGimmickAnimationCommand(chest, OpenMotion));
  const TItemManager::ItemPtr item = items.CreateItem(chooseItem());
  GetInterfaceManager()->ShowNotice(vornSDK::Common::MakeString("%sを手に入れた", item->name.c_str()), false);
  items.AddToBag(item);
  if (chest != nullptr) chest->DisableTrigger();
}

void PutAwayOffTheEntrance(uint32_t eventNumber) {
  if (*GetFieldManager()->GetFloor() == 0) return;
  TEventObject* chest = FindPlainObject(eventNumber);
  if (chest == nullptr) return;
  chest->DisableTrigger();
  chest->Hide();
}

}  // namespace

void ExtraTreasureWepon(uint32_t eventNumber, std::string) {
  ScriptRun run("ExtraTreasureWepon");
  OpenChest(eventNumber, TItem::KindWeapon, "武器はもう持てない", WeaponOfTheClass);
}

void ExtraTreasureRing(uint32_t eventNumber, std::string) {
  ScriptRun run("ExtraTreasureRing");
  OpenChest(eventNumber, TItem::KindRing, "指輪はもう持てない", AnyRing);
}

void Before_ExtraTreasureWepon(uint32_t eventNumber, std::string) {
  ScriptRun run("Before_ExtraTreasureWepon");
  PutAwayOffTheEntrance(eventNumber);
}

void Before_ExtraTreasureRing(uint32_t eventNumber, std::string) {
  ScriptRun run("Before_ExtraTreasureRing");
  PutAwayOffTheEntrance(eventNumber);
}

}  // namespace niseScript
