// The one panel of each kind that is not equipment: plain, key and socket
// items, reinforcement items, skills and magic.
#include "Common/vornString.h"
#include "Item/ItemPanelLines.h"
#include "MenuKit/FormatSignedValue.h"

using namespace item_panel;

namespace {

// The name and the four description lines.
void AddTextLines(TPanelLines& lines, const TItem& item) {
  lines.Add(item.name, LabelA, TitleRow);
  for (int k = 0; k < 4; ++k) lines.Add(item.description[k], LabelA, TextRow(k + 1));
}

}  // namespace

void TItem::DrawItemDetail(const std::string& listName, int32_t x, int32_t y) const {
  TPanelLines lines(listName, x, y);
  AddTextLines(lines, *this);
}

void TItem::DrawImportantItemDetail(const std::string& listName, int32_t x, int32_t y) const {
  DrawItemDetail(listName, x, y);
}

void TItem::DrawBuildupItemDetail(const std::string& listName, int32_t x, int32_t y) const {
  TPanelLines lines(listName, x, y);
  AddTextLines(lines, *this);
  // What the item adds to the equipment it is set into: its own stored
  // values, without the ceiling of 100.
  constexpr int32_t Column = PanelColumnX[2];
  lines.Add("基本値", Column, TitleRow);
  lines.Add(FormatSignedValue(baseValue, false, 7), Column + 36, TitleRow);
  ParamSet own{};
  for (int i = 0; i < ParamCount; ++i) own[i] = params[i];
  lines.AddValueColumn(StatLabels, Column, own, StatParams, Column + 6);
  lines.AddValueColumn(RingElementLabels, Column + 67, own, ElementParams, Column + 73);
  lines.AddValueColumn(FamilyLabels, Column + 134, own, FamilyParams, Column + 140);
}

void TItem::DrawSkillMagicDetail(const std::string& listName, int32_t x, int32_t y) const {
  TPanelLines lines(listName, x, y);
  lines.Add(name, LabelA, TitleRow);
  for (int k = 1; k < 4; ++k) lines.Add(description[k], LabelA, TextRow(k + 1));
  std::string infusion;
  if (kind == KindSkill) {
    // The infusion line writes the hammer's kind "鎚"; the kind line "槌".
    static constexpr const char* const KindMarks[] = {"剣 ", "曲 ", "短 ", "細 ", "刀 ", "斧 ", "棍 ", "杖 ", "鎚 "};
    infusion = "武器の種類が ";
    for (int k = 0; k < 9; ++k) {
      if ((weaponKind & (1u << k)) != 0) infusion += KindMarks[k];
    }
  } else {
    infusion = description[0] + "の魔法、指輪";
  }
  infusion += vornSDK::Common::MakeString("のLv%d以上に吹き込むことが出来る。", static_cast<int>(socketLevel) + 1);
  lines.Add(infusion, LabelA, TextRow(1));
}
