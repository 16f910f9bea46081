// The rows of the item list, shared by its screens: a row is the tag frame of
// "itemtag", the icon of "itemlist" and the line of "itemlist" at one index.
#include <algorithm>
#include <iterator>

#include "Interface/TInterfaceManager.h"
#include "Menu/MenuColumn.h"
#include "Menu/MenuRows.h"
#include "Menu/TMainMenu.h"

namespace {

template <class List>
auto At(List& list, size_t index) {
  return std::next(list.begin(), static_cast<std::ptrdiff_t>(index));
}

}  // namespace

void TMainMenu::ListPage(TItemManager::ItemList& listed) const {
  const uint32_t skip = categoryMask == GeneralCategory ? TItemManager::PocketSize * listPage : 0;
  items->ListItems(listed, categoryMask, TItemManager::ListBagById, skip, TItemManager::PocketSize);
}

void TMainMenu::BuildRows(const TItemManager::ItemList& listed) {
  TWindowList& tags = *ui->GetWindowList("itemtag");
  for (const auto& entry : listed) {
    const TItem& item = *entry.second;
    MakeItemLine("itemlist", "itemlist", &item);
    tags.emplace_back("itemtag", "m160x32", 0.0f, 0.0f, 0.0f, item.serial, SpriteMode);
  }
}

// Row i of n stands with its tag at y 480 - 32 (n - i) and its icon and line
// 10 lower, 13 to the right; each comes in from 160 to the left.
void TMainMenu::SlideRowsIn(size_t firstRow, size_t count, uint16_t baseDelay) {
  TWindowList& tags = *ui->GetWindowList("itemtag");
  TWindowList& icons = *ui->GetWindowList("itemlist");
  TTextList& lines = *ui->GetTextList("itemlist");
  auto tag = At(tags, firstRow);
  auto icon = At(icons, firstRow);
  auto line = At(lines, firstRow);
  for (size_t i = 0; i < count && tag != tags.end(); ++i, ++tag, ++icon, ++line) {
    const float rowsBelow = static_cast<float>(count - i);
    const float tagY = 480.0f - 32.0f * rowsBelow;
    const float alpha = i == 0 ? 1.0f : 0.5f;
    const auto delay = static_cast<uint16_t>(baseDelay + i);
    slides.windowMoves.push_back(WindowMove().Set(&*tag, -160.0f, tagY, 0.0f, 0.0f, tagY, alpha, 5, delay, 1));
    slides.windowMoves.push_back(WindowMove().Set(&*icon, -147.0f, tagY + 10.0f, 0.0f, 13.0f, tagY + 10.0f, alpha, 5, delay, 1));
    slides.textMoves.push_back(TextMove().Set(&*line, -147.0f, tagY + 10.0f, 0.0f, 13.0f, tagY + 10.0f, alpha, 5, delay, 1));
  }
}

void TMainMenu::MoveRow(size_t row, float dx, float dy, float toAlpha, uint16_t delay) {
  TMenuWindow& tag = *At(*ui->GetWindowList("itemtag"), row);
  TMenuWindow& icon = *At(*ui->GetWindowList("itemlist"), row);
  TMenuText& line = *At(*ui->GetTextList("itemlist"), row);
  slides.textMoves.push_back(TextMove().SetOffset(&line, dx, dy, toAlpha, 5, delay, 1));
  slides.windowMoves.push_back(WindowMove().SetOffset(&icon, dx, dy, toAlpha, 5, delay, 1));
  slides.windowMoves.push_back(WindowMove().SetOffset(&tag, dx, dy, toAlpha, 5, delay, 1));
}

void TMainMenu::EraseRow(size_t row) {
  TWindowList& tags = *ui->GetWindowList("itemtag");
  TWindowList& icons = *ui->GetWindowList("itemlist");
  TTextList& lines = *ui->GetTextList("itemlist");
  if (row < tags.size()) tags.erase(At(tags, row));
  if (row < icons.size()) icons.erase(At(icons, row));
  if (row < lines.size()) lines.erase(At(lines, row));
}

// The cursor's row brightens to 1.0, the others dim to 0.5, 0.05 a frame;
// the cursor follows the row and its item becomes the selected one.
void TMainMenu::HighlightRows() {
  ForEachRow(*ui, "itemtag", "itemlist", [this](TMenuWindow& tag, TMenuWindow& icon, TMenuText& line, size_t row) {
    if (row == cursor) {
      ui->menuCursor.MoveTo(static_cast<int32_t>(tag.x), static_cast<int32_t>(tag.y));
      selectedSerial = tag.extra;
    }
    StepHighlight(tag, row == cursor);
    icon.alpha = tag.alpha;
    line.alpha = tag.alpha;
  });
}

// The old page's lines leave sideways as the new page's come in from the
// other side: toward a lower view to the right, toward a higher one to the left.
void TMainMenu::ReplaceDetail(uint32_t serial, uint16_t oldPage, uint16_t newPage) {
  ui->GetTextList("exp")->clear();
  const uint8_t away = newPage < oldPage ? 2 : 1;
  const uint8_t toward = newPage < oldPage ? 1 : 2;
  MakeItemDetail("exp", serial, oldPage, away, false, 0, true);
  MakeItemDetail("exp", serial, newPage, toward, true, 3, true);
}
