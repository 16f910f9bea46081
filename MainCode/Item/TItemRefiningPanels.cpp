// The refining previews: the values the item refining yields will have, and
// their comparison with the worn item. The refined item keeps the upper
// sockets; the lower ones hold the materials, which refining uses up.
#include "Common/GameNumerics.h"
#include "Item/ItemPanelLayouts.h"
#include "Item/TItemManager.h"

using namespace item_panel;

namespace {

// The result's record and what refining gives the new item.
struct Refining {
  const TItemRecord* result = nullptr;
  TRefinedValues values;
  // The power of the result's level curve at the refined base value.
  int16_t power = 0;
  ParamSet params{};
};

// Null without a refining result (an item the refining screen never shows).
const TItemRecord* RefiningResult(const TItem& item) {
  const TItemManager& manager = *GetItemManager();
  const uint32_t resultId = manager.GetRefineResult(item.serial);
  return resultId == 0 ? nullptr : manager.GetItemRecord(resultId);
}

Refining Refine(const TItem& item, const TItemRecord& result) {
  Refining refined;
  refined.result = &result;
  refined.values = result.GetRefinedValues(item);
  refined.power = ItemPower(result.powerLevel, refined.values.baseValue);
  for (int i = 0; i < TItem::ParamCount; ++i) refined.params[i] = refined.values.params[i];
  return refined;
}

void AddAfterRefining(const TItem& item, const std::string& listName, int32_t x, int32_t y) {
  TPanelLines lines(listName, x, y);
  const TItemRecord* result = RefiningResult(item);
  if (result == nullptr) return;
  const Refining refined = Refine(item, *result);
  // A refined item starts at full durability.
  AddEquipmentLines(lines, EquipmentLines{item.kind,
                                          PanelText{result->name},
                                          PanelText{"精錬後のステータス"},
                                          refined.power,
                                          false,
                                          refined.values.maxDurability,
                                          refined.values.maxDurability,
                                          result->weaponKind,
                                          result->requiredLevel,
                                          refined.params,
                                          SocketRows{&item, false}});
}

void AddRefiningComparison(const TItem& item, const std::string& listName, int32_t x, int32_t y, const char* title,
                           const Labels& rightLabels, int rightParams) {
  TPanelLines lines(listName, x, y);
  const TItemRecord* result = RefiningResult(item);
  if (result == nullptr) return;
  const TItemManager::ItemPtr worn = GetItemManager()->GetEquipped(item.kind, 0);
  const Refining refined = worn ? Refine(item, *result) : Refining{};
  AddComparison(lines,
                ComparisonLines{PanelText{result->name}, title, "攻撃力", &rightLabels, rightParams, refined.power,
                                refined.params, TItem::SocketCount, SocketRows{}},
                worn.get());
}

}  // namespace

void TItem::DrawWeaponAfterRefining(const std::string& listName, int32_t x, int32_t y) const {
  AddAfterRefining(*this, listName, x, y);
}

void TItem::DrawRingAfterRefining(const std::string& listName, int32_t x, int32_t y) const {
  AddAfterRefining(*this, listName, x, y);
}

void TItem::DrawWeaponRefiningComparison(const std::string& listName, int32_t x, int32_t y) const {
  AddRefiningComparison(*this, listName, x, y, "装備中の武器との比較", FamilyLabels, FamilyParams);
}

void TItem::DrawRingRefiningComparison(const std::string& listName, int32_t x, int32_t y) const {
  AddRefiningComparison(*this, listName, x, y, "装備中の指輪との比較", RingElementLabels, ElementParams);
}
