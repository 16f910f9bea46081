/*
 * Builds, lights and slides the rows of the shop counters, where a row is an icon window in one
 * list and a text line in another. The two belong together by position, so both lists are walked
 * in step and must be cut at the same places. The moves are given the addresses of list elements,
 * so a row has to stay in its list until its slide has ended.
 */
#include "Shop/ShopRows.h"

#include <algorithm>

#include "Common/vornString.h"
#include "Item/ItemListRows.h"

namespace {

constexpr int32_t DetailX = 80, DetailY = 336;

}  // namespace

void RemoveFadedWindows(TWindowList& windows, TTextList* texts) {
  auto window = windows.begin();
  auto text = texts ? texts->begin() : TTextList::iterator();
  while (window != windows.end()) {
    // The window's alpha alone decides; the text's own is not looked at. It is read before the
    // erase, which ends the window's life, because the text at the same place needs the same
    // answer.
    const bool faded = window->alpha <= 0.0f;
    window = faded ? windows.erase(window) : std::next(window);
    if (texts && text != texts->end()) text = faded ? texts->erase(text) : std::next(text);
  }
}

void AddShopItemLine(TInterfaceManager& ui, const std::string& windowList, const std::string& textList,
                     const TItem& item, const std::string& tail) {
  // A worn item, or a kind that has an icon; any other kind shows its line only.
  constexpr uint32_t KindsWithIcons = TItem::KindGeneral | TItem::KindEquipment | TItem::KindSkill | TItem::KindMagic;
  const TItemManager& items = *GetItemManager();
  // The last test passes a single bit: 4 & 3 is 0, but 6 & 5 is 4, so a kind with two bits set
  // gets no icon. Zero would slip through both masks and is ruled out first.
  const bool knownKind = item.kind != 0 && (item.kind & ~KindsWithIcons) == 0 && (item.kind & (item.kind - 1)) == 0;
  if (items.IsEquipped(item) || knownKind) {
    ui.GetWindowList(windowList)->emplace_back("icon", ItemRowIcon(ui, items, item), 0.0f, 0.0f, 0.0f, item.serial, 48);
  }
  // The widths count Shift_JIS bytes; a longer name or figure widens the line.
  ui.GetTextList(textList)->emplace_back(ItemRowText(item) + tail, 1.0f, 1.0f, 1.0f, 0.0f, 0, 0, item.serial);
}

void ShowShopItemDetail(TInterfaceManager& ui, TMenuSlides& slides, const std::string& textList, uint32_t serial,
                        uint16_t viewMode, uint8_t side, bool appear, uint16_t delay, bool animate) {
  TDetailMotion motion;
  motion.animate = animate;
  motion.fadeIn = appear;
  motion.offset = side == 0 ? 0.0f : side == 1 ? -6.0f : 6.0f;
  motion.delay = delay;
  const TItemManager::ItemPtr found = GetItemManager()->GetItem(serial);
  // An empty holder raises CNullPointerException "null".
  AddItemDetailLines(ui, textList, *found, DetailX, DetailY, viewMode, motion, slides.textMoves);
}

uint32_t CountListed(uint32_t mask, uint8_t where, uint32_t first, uint16_t count) {
  const uint32_t all = GetItemManager()->CountItems(mask, where);
  // Keeps the unsigned subtraction from wrapping: 12 items from entry 5 leave 7, while 3 items
  // from entry 5 leave 0 and not a huge number that the minimum would turn into a full page.
  const uint32_t left = all > first ? all - first : 0;
  return std::min<uint32_t>(left, count);
}

void SlideRowsBy(TInterfaceManager& ui, TMenuSlides& slides, float dx, float alpha, uint16_t frames, uint16_t delay) {
  SlideRows(ui, slides, [&](size_t, const TMenuWindow& w) {
    // dx is added to the row's place, but alpha is the value to end at.
    return TRowMove{w.x, w.y, w.alpha, w.x + dx, w.y, alpha, frames, delay, 1};
  });
}

TMenuWindow* LightRow(TInterfaceManager& ui, size_t row, float lit, float dim) {
  TTextList& texts = *ui.GetTextList(ShopRowList);
  auto text = texts.begin();
  size_t k = 0;
  TMenuWindow* found = nullptr;
  for (TMenuWindow& window : *ui.GetWindowList(ShopRowList)) {
    window.alpha = k == row ? lit : dim;
    if (k == row) found = &window;
    if (text != texts.end()) (text++)->alpha = window.alpha;
    ++k;
  }
  return found;
}

void SlideBrowseScroll(TInterfaceManager& ui, TMenuSlides& slides, float x, bool up) {
  SlideRows(ui, slides, [&](size_t i, const TMenuWindow&) {
    if (up) {
      // The page's rows rest at 162 to 274. Going up, row 0 comes from 146 to 162 and a ninth row
      // leaves from 274 to 290; going down, row 0 leaves for 146 and the ninth comes from 290 to
      // 274. The row left at alpha 0 is then for RemoveFadedWindows to drop.
      const float y = 146.0f + 16.0f * static_cast<float>(i);
      return TRowMove{x, y, i == 0 ? 0.0f : 0.5f, x, y + 16.0f, i == 8 ? 0.0f : 0.5f, 3, 0, 0};
    }
    const float y = 162.0f + 16.0f * static_cast<float>(i);
    return TRowMove{x, y, i == 8 ? 0.0f : 0.5f, x, y - 16.0f, i == 0 ? 0.0f : 0.5f, 3, 0, 0};
  });
}

void SlidePickScroll(TInterfaceManager& ui, TMenuSlides& slides, float x, bool up) {
  SlideRows(ui, slides, [&](size_t i, const TMenuWindow&) {
    if (up) {
      const float y = 146.0f + 16.0f * static_cast<float>(i);
      // Row 1 held the cursor before the page was rebuilt one entry higher, so it starts at 1.0.
      // In the downward case below, that is row 7, with the new entry in row 8.
      return TRowMove{x, y, i == 0 ? 0.0f : i == 1 ? 1.0f : 0.3f, x, y + 16.0f, i == 0 ? 1.0f : i == 8 ? 0.0f : 0.3f,
                      3, 0, 0};
    }
    const float y = 162.0f + 16.0f * static_cast<float>(i);
    return TRowMove{x, y, i == 7 ? 1.0f : i == 8 ? 0.0f : 0.3f, x, y - 16.0f, i == 0 ? 0.0f : i == 8 ? 1.0f : 0.3f,
                    3, 0, 0};
  });
}

void SlideClosingGap(TInterfaceManager& ui, TMenuSlides& slides, float x, size_t gone, bool scrolledBack) {
  SlideRows(ui, slides, [&](size_t row, const TMenuWindow&) {
    const float y = (scrolledBack ? 146.0f : 162.0f) + 16.0f * static_cast<float>(row);
    // The end alpha lies below 0, so the row is sure to count as faded. The others wait out these
    // 15 frames: with row 2 gone, row 3 then moves from 210 to 194.
    if (row == gone) return TRowMove{x, y, 1.0f, x - 24.0f, y, -0.5f, 15, 0, 1};
    if (!scrolledBack && row > gone) return TRowMove{x, y, row == 8 ? 0.0f : 0.3f, x, y - 16.0f, 0.3f, 2, 15, 1};
    if (scrolledBack && row < gone) return TRowMove{x, y, row == 0 ? 0.0f : 0.3f, x, y + 16.0f, 0.3f, 2, 15, 1};
    // Rows that keep their place need a move too, since AddShopItemLine leaves new ones at (0, 0)
    // with alpha 0.
    return TRowMove{x, y, 0.3f, x, y, 0.3f, 2, 15, 1};
  });
}

void RollOutRows(TInterfaceManager& ui, TMenuSlides& slides, bool topIconRises) {
  TWindowList& windows = *ui.GetWindowList(ShopRowList);
  TTextList& texts = *ui.GetTextList(ShopRowList);
  const size_t n = texts.size();
  size_t k = 0;
  for (TMenuWindow& w : windows) {
    const float dy = k == 0 && !topIconRises ? 0.0f : -16.0f;
    // With 8 texts, row 7 starts at once and row 0 after 7 frames. Windows beyond the text count
    // get delay 0, as the unsigned subtraction would wrap.
    slides.windowMoves.push_back(
        TMenuSlides::WindowMove().SetOffset(&w, 0.0f, dy, 0.0f, 2, static_cast<uint16_t>(n > k ? n - 1 - k : 0), 1));
    ++k;
  }
  k = 0;
  for (TMenuText& t : texts) {
    slides.textMoves.push_back(TMenuSlides::TextMove().SetOffset(&t, 0.0f, k == 0 ? 0.0f : -16.0f, 0.0f, 2,
                                                                 static_cast<uint16_t>(n - 1 - k), 1));
    ++k;
  }
}
