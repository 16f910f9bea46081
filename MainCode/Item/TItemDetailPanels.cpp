// The detail view of a weapon, a ring and an armour part: name, whether the
// hero wears or may wear it, power, durability, kind, level, percentages and
// the upper sockets' items.
#include "Item/ItemPanelLayouts.h"
#include "Item/TItemManager.h"

using namespace item_panel;

namespace {

EquipmentLines DetailOf(const TItem& item, bool worn) {
  return EquipmentLines{item.kind,
                        NameOf(item),
                        EquipStateOf(item, worn),
                        item.GetPower(),
                        item.GetBaseValue() == item.baseLimit,
                        item.GetDurability(),
                        item.GetMaxDurability(),
                        item.weaponKind,
                        item.requiredLevel,
                        ParamsOf(item),
                        SocketRows{&item, false}};
}

bool WornInSlot(const TItem& item) {
  const TItemManager::ItemPtr worn = GetItemManager()->GetEquipped(item.kind, 0);
  return worn && worn->serial == item.serial;
}

}  // namespace

void TItem::DrawWeaponDetail(const std::string& listName, int32_t x, int32_t y) const {
  TPanelLines lines(listName, x, y);
  AddEquipmentLines(lines, DetailOf(*this, WornInSlot(*this)));
}

void TItem::DrawRingDetail(const std::string& listName, int32_t x, int32_t y) const {
  TPanelLines lines(listName, x, y);
  AddEquipmentLines(lines, DetailOf(*this, WornInSlot(*this)));
}

void TItem::DrawGuardDetail(const std::string& listName, int32_t x, int32_t y) const {
  TPanelLines lines(listName, x, y);
  // Worn in whichever of the three armour slots.
  AddEquipmentLines(lines, DetailOf(*this, GetItemManager()->IsEquippedBySerial(serial)));
}
