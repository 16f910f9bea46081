/*
 * Lays out two kinds of equipment panel as fixed sequences of text lines on the shared grid.
 * Callers fill a plain structure with the values to show, so the same code serves an existing item
 * and a computed result. The kind decides which lines appear and on which rows; socket lines are
 * looked up one by one as they are appended.
 */
#include "Item/ItemPanelLayouts.h"

#include "MenuKit/FormatSignedValue.h"
#include "Status/TStatusManager.h"

namespace item_panel {

namespace {

constexpr uint16_t ValueWidth = 7;

std::string Number(uint32_t value) { return FormatSignedLong(static_cast<int32_t>(value), false, ValueWidth); }

std::string Maximum(uint32_t value) {
  std::string text = "/";
  text += Number(value);
  return text;
}

}  // namespace

// A ring is what is neither weapon nor armour here: it shares the durability and socket lines with
// weapons and the element column with armour.
void AddEquipmentLines(TPanelLines& lines, const EquipmentLines& shown) {
  const bool weapon = shown.kind == TItem::KindWeapon;
  const bool armour = shown.kind == TItem::KindArmour;
  lines.Add(shown.name.text, LabelA, TitleRow, shown.name.colour);
  lines.Add(shown.second.text, LabelB, TitleRow, shown.second.colour);
  lines.Add(armour ? "防御力" : "攻撃力", LabelA, StatRow(1));
  if (!armour) lines.Add("耐久力", LabelA, StatRow(2));
  lines.Add(FormatSignedValue(shown.power, false, ValueWidth), ValueA, StatRow(1),
            shown.powerAtLimit ? Blue : White);
  if (!armour) {
    lines.Add(Number(shown.durability), ValueA, StatRow(2));
    // The maximum stands one row below the current durability and starts 6 pixels further left,
    // which leaves the slash its own place before the number.
    lines.Add(Maximum(shown.maxDurability), SlashColumn, StatRow(3));
  }
  if (weapon) {
    lines.Add("種別", LabelA, StatRow(5));
    lines.Add(WeaponKindName(shown.weaponKind), KindValue, StatRow(5));
  }
  // The weapon's kind line takes row 5 and pushes the level to 6; armour has no durability rows,
  // so its level moves up to 3.
  const int levelRow = weapon ? 6 : (armour ? 3 : 5);
  lines.Add("装備可能Lv", LabelA, StatRow(levelRow));
  lines.Add(Number(shown.requiredLevel), ValueA, StatRow(levelRow));
  lines.AddValueColumn(StatLabels, LabelB, shown.params, StatParams, ValueB);
  if (weapon) {
    lines.AddValueColumn(FamilyLabels, FamilyLabel, shown.params, FamilyParams, ValueC);
  } else {
    lines.AddValueColumn(armour ? GuardElementLabels : RingElementLabels, ElementLabel, shown.params, ElementParams,
                         ValueC);
  }
  if (armour) return;
  lines.Add(weapon ? "スキル" : "魔法", SocketColumn, TitleRow);
  for (int k = 0; k < TItem::SocketCount; ++k) lines.Add(shown.upperSockets.Text(k), SocketColumn, StatRow(k + 1));
}

// The right-hand labels and the parameter start must be chosen together: the labels come from one
// field and the differences under them from the other, and nothing checks that they match.
void AddComparison(TPanelLines& lines, const ComparisonLines& shown, const TItem* worn) {
  lines.Add(shown.name.text, LabelA, TitleRow, shown.name.colour);
  lines.Add(shown.title, LabelB, TitleRow);
  lines.Add(shown.powerLabel, LabelA, StatRow(1));
  lines.AddLabels(StatLabels, LabelB);
  lines.AddLabels(*shown.rightLabels, ElementLabel);
  if (worn != nullptr) {
    // Differences are shown minus worn, so a gain is positive: power 120 against a worn 100 gives
    // 20.
    lines.AddDifference(static_cast<int16_t>(shown.power) - worn->GetPower(), false, ValueA, StatRow(1));
    const ParamSet against = ParamsOf(*worn);
    lines.AddDifferences(shown.params, against, StatParams, ValueB);
    lines.AddDifferences(shown.params, against, shown.rightParams, PanelColumnX[2]);
  }
  lines.Add("強化", SocketColumn, TitleRow);
  for (int k = 0; k < shown.socketRows; ++k) lines.Add(shown.sockets.Text(k), SocketColumn, StatRow(k + 1));
}

PanelText NameOf(const TItem& item) { return {item.name, item.fixed != 0 ? Yellow : White}; }

PanelText EquipStateOf(const TItem& item, bool worn) {
  if (worn) return {"現在装備中", White};
  const TClassRecord& current = GetStatusManager()->GetHeroStatus()->GetCurrentClass();
  // Both conditions must hold, and the level may be equal: class bit 0x2 with mask 0x3 and
  // required level 10 passes at class level 10.
  const bool wearable = (item.classMask & current.classBit) != 0 && item.requiredLevel <= current.level;
  return wearable ? PanelText{"装備可能", White} : PanelText{"装備不可能", Red};
}

const char* GuardTitle(uint16_t part, const char* body, const char* hands, const char* legs) {
  return part == 0 ? body : (part == 1 ? hands : legs);
}

std::string SocketRows::Text(int k) const {
  // Tested first, so the replacement shows even without an item; the default of -1 matches no row.
  if (k == replaced) return replacement;
  if (item == nullptr) return EmptySocketMark;
  return lower ? SocketText(item->lowerSockets[k], item->lowerSocketSerials[k])
               : SocketText(item->sockets[k], item->socketSerials[k]);
}

}  // namespace item_panel
