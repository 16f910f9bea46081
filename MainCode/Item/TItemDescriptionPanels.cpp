// The description view: the text, the obtained classes that may wear the
// item and, for weapons and rings, the first two refining recipes that start
// from it; the result panels show the same of the item refining yields.
#include "Item/ItemClassTags.h"
#include "Item/ItemPanelLines.h"
#include "Item/TItemManager.h"
#include "Status/HeroStatusTables.h"

using namespace item_panel;

namespace {

constexpr int32_t TextColumn = PanelColumnX[0] + 12;
constexpr int32_t ClassColumn = PanelColumnX[3];
constexpr int TagsPerLine = 4;

// What the panel is about: an item, or the record of a refining result.
struct Subject {
  uint32_t itemId;
  const std::string* description;
  uint32_t classMask;
};

void AddClassList(TPanelLines& lines, uint32_t classMask) {
  const ClassTable& classes = GetClassTable();
  std::string buffer;
  int tags = 0, line = 0;
  bool any = false;
  for (int i = 0; i < ClassTagCount; ++i) {
    if ((classMask & ClassBits[i]) != 0) {
      const auto found = classes.find(ClassBits[i]);
      if (found != classes.end() && found->second.available != 0) {
        buffer += ClassTags[i];
        buffer += " ";
        ++tags;
        any = true;
      }
    }
    if (tags == TagsPerLine || (i == ClassTagCount - 1 && tags != 0)) {
      lines.Add(buffer, ClassColumn, StatRow(1) + 12 * line);
      buffer.clear();
      ++line;
      tags = 0;
    }
  }
  if (!any) lines.Add("???", ClassColumn, StatRow(1));
}

void AddRecipeBlock(TPanelLines& lines, const std::string& result, const std::string (&materials)[5], int32_t column) {
  lines.Add(result, column, TitleRow);
  lines.Add("    への精錬材料", column, PanelRowY[1] - 4);
  for (int k = 0; k < 5; ++k) lines.Add(materials[k], column, StatRow(k + 2));
}

// The second recipe stands on the right and is added first; a third is
// never shown.
void AddRecipeBlocks(TPanelLines& lines, uint32_t itemId) {
  const TItemManager& manager = *GetItemManager();
  std::string result, materials[5];
  const bool second = manager.GetRecipeTexts(1, itemId, result, materials);
  if (second) AddRecipeBlock(lines, result, materials, PanelColumnX[2]);
  if (manager.GetRecipeTexts(0, itemId, result, materials)) {
    AddRecipeBlock(lines, result, materials, second ? PanelColumnX[1] : PanelColumnX[2]);
  }
}

void AddDescription(const std::string& listName, int32_t x, int32_t y, const Subject& subject, bool recipes) {
  TPanelLines lines(listName, x, y);
  lines.Add("説明", LabelA, TitleRow);
  for (int k = 0; k < 3; ++k) lines.Add(subject.description[k], TextColumn, PanelRowY[k] + 16 - 4 * k);
  lines.Add("装備可能クラス", ClassColumn, TitleRow);
  AddClassList(lines, subject.classMask);
  if (recipes) AddRecipeBlocks(lines, subject.itemId);
}

void AddItemDescription(const TItem& item, const std::string& listName, int32_t x, int32_t y) {
  AddDescription(listName, x, y, Subject{item.itemId, item.description, item.classMask}, true);
}

// Nothing for an item without a refining result: there is no record to show.
void AddResultDescription(const TItem& item, const std::string& listName, int32_t x, int32_t y) {
  const TItemManager& manager = *GetItemManager();
  const uint32_t resultId = manager.GetRefineResult(item.serial);
  if (resultId == 0) return;
  const TItemRecord* result = manager.GetItemRecord(resultId);
  if (result == nullptr) return;
  AddDescription(listName, x, y, Subject{resultId, result->description, result->classMask}, true);
}

}  // namespace

void TItem::DrawWeaponDescription(const std::string& listName, int32_t x, int32_t y) const {
  AddItemDescription(*this, listName, x, y);
}

void TItem::DrawRingDescription(const std::string& listName, int32_t x, int32_t y) const {
  AddItemDescription(*this, listName, x, y);
}

void TItem::DrawGuardDescription(const std::string& listName, int32_t x, int32_t y) const {
  AddDescription(listName, x, y, Subject{itemId, description, classMask}, false);
}

void TItem::DrawWeaponResultDescription(const std::string& listName, int32_t x, int32_t y) const {
  AddResultDescription(*this, listName, x, y);
}

void TItem::DrawRingResultDescription(const std::string& listName, int32_t x, int32_t y) const {
  AddResultDescription(*this, listName, x, y);
}
