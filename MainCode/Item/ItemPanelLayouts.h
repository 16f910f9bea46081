// The two layouts most panels are made of, filled from different sources:
// the status of a piece of equipment (its detail, after synthesis, after
// refining) and its comparison with the worn one (plain, after synthesis,
// after refining).
#pragma once

#include <array>
#include <utility>

#include "Item/ItemPanelLines.h"

namespace item_panel {

// A column of socket lines, each read when its line is appended: the upper
// or lower sockets of an item (none: every line the mark), the row
// `replaced` (0 to 4) showing `replacement` instead.
struct SocketRows {
  SocketRows() = default;
  SocketRows(const TItem* item, bool lower, int replaced = -1, std::string replacement = std::string())
      : item(item), lower(lower), replaced(replaced), replacement(std::move(replacement)) {}
  const TItem* item = nullptr;
  bool lower = false;
  int replaced = -1;
  std::string replacement;
  std::string Text(int k) const;
};

struct PanelText {
  std::string text;
  Colour colour = White;
};

// Weapon: 41 lines; ring: 39 (no kind line, level a row higher, elements in
// place of families, magic sockets); armour: 30 (no durability, no kind, no
// sockets, level on row 3).
struct EquipmentLines {
  uint32_t kind;
  PanelText name;
  // The equip state, or the view's title.
  PanelText second;
  int16_t power;
  bool powerAtLimit;
  uint32_t durability;
  uint32_t maxDurability;
  uint16_t weaponKind;
  uint32_t requiredLevel;
  ParamSet params;
  SocketRows upperSockets;
};

// Weapons and rings: 21 lines, 13 more with an item worn; armour 17 and 13.
struct ComparisonLines {
  PanelText name;
  const char* title;
  const char* powerLabel;
  // The right-hand column: families of a weapon, elements otherwise.
  const Labels* rightLabels;
  int rightParams;
  // The values compared with the worn item's.
  int32_t power;
  ParamSet params;
  // Under "強化": five lines for weapons and rings, one for armour.
  int socketRows;
  SocketRows sockets;
};

void AddEquipmentLines(TPanelLines& lines, const EquipmentLines& shown);
// Name, title, power label, the twelve labels; the thirteen differences when
// an item is worn; "強化" and the socket lines.
void AddComparison(TPanelLines& lines, const ComparisonLines& shown, const TItem* worn);

// The item's name, yellow for a fixed item.
PanelText NameOf(const TItem& item);
// "現在装備中" when worn; else "装備可能" when the hero's current class may
// wear it (a class of the mask, the class level reached); else "装備不可能" in red.
PanelText EquipStateOf(const TItem& item, bool worn);
// The armour title by part: 0 body, 1 hands, any other legs.
const char* GuardTitle(uint16_t part, const char* body, const char* hands, const char* legs);

}  // namespace item_panel
