/*
 * Maps a category mask to one of three constant tables, whose static storage keeps the returned
 * span valid for as long as the program runs.
 */
#include "Storage/BarnSubTypes.h"

#include "Storage/TBarnMenu.h"

namespace {

constexpr TBarnSubType WeaponTypes[] = {{"剣", 1},  {"曲", 2},  {"短", 4},   {"細", 8},  {"刀", 16},
                                        {"斧", 32}, {"棍", 64}, {"杖", 128}, {"鎚", 256}};
constexpr TBarnSubType ArmourParts[] = {{"胴", 0}, {"篭手", 1}, {"脚", 2}};
constexpr TBarnSubType ItemKinds[] = {
    {"アイテム", TItem::KindPlain}, {"魂", TItem::KindHole}, {"強化", TItem::KindBuildup}, {"大事な物", TItem::KindImportant}};

}  // namespace

// Rings, like a mask matching no case, give an empty span.
std::span<const TBarnSubType> BarnSubTypes(uint32_t categoryKind) {
  switch (categoryKind) {
    case TBarnMenu::WeaponCategory:
      return WeaponTypes;
    case TBarnMenu::ArmourCategory:
      return ArmourParts;
    case TBarnMenu::ItemCategory:
      return ItemKinds;
    default:
      return {};
  }
}
