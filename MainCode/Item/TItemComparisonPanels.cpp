// A weapon, ring or armour part against the one of its kind (and part) the
// hero wears: differences only, none while nothing is worn there.
#include "Item/ItemPanelLayouts.h"
#include "Item/TItemManager.h"

using namespace item_panel;

namespace {

// Gathers the compared item's side; the worn item goes to AddComparison separately. The result
// keeps pointers to item and rightLabels, so both must outlive it.
ComparisonLines OwnValues(const TItem& item, const char* title, const char* powerLabel, const Labels& rightLabels,
                          int rightParams, int socketRows) {
  return ComparisonLines{NameOf(item),    title,          powerLabel, &rightLabels,
                         rightParams,     item.GetPower(), ParamsOf(item), socketRows,
                         SocketRows{&item, true}};
}

}  // namespace

void TItem::DrawWeaponComparison(const std::string& listName, int32_t x, int32_t y) const {
  TPanelLines lines(listName, x, y);
  // The local pointer holds the worn item while AddComparison works on the raw pointer taken from
  // it.
  const TItemManager::ItemPtr worn = GetItemManager()->GetEquipped(KindWeapon, 0);
  AddComparison(lines, OwnValues(*this, "装備中の武器との比較", "攻撃力", FamilyLabels, FamilyParams, SocketCount),
                worn.get());
}

void TItem::DrawRingComparison(const std::string& listName, int32_t x, int32_t y) const {
  TPanelLines lines(listName, x, y);
  const TItemManager::ItemPtr worn = GetItemManager()->GetEquipped(KindRing, 0);
  // Rings list the element parameters on the right, where weapons list the monster families.
  AddComparison(lines,
                OwnValues(*this, "装備中の指輪との比較", "攻撃力", RingElementLabels, ElementParams, SocketCount),
                worn.get());
}

void TItem::DrawGuardComparison(const std::string& listName, int32_t x, int32_t y) const {
  TPanelLines lines(listName, x, y);
  // Looks up the worn armour by this item's own part, so hands are compared with hands and legs
  // with legs.
  const TItemManager::ItemPtr worn = GetItemManager()->GetEquipped(KindArmour, armourPart);
  const char* title = GuardTitle(armourPart, "装備中の胴との比較", "装備中の篭手との比較", "装備中の脚との比較");
  // Armour asks for one socket row, where weapons and rings ask for SocketCount.
  AddComparison(lines, OwnValues(*this, title, "防御力", GuardElementLabels, ElementParams, 1), worn.get());
}
