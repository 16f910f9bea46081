// Selling, first screen: what to sell from, the three kinds of equipment,
// the bag's other items or storage. 売る rises to the corner as the screens'
// heading while selling; 買う leaves.
#include <iterator>

#include "Input/FacilityKeys.h"
#include "Shop/TShopMenu.h"

namespace {

constexpr const char* SellList = "sell";
constexpr const char* TopList = "loot";
// Positions in the top menu's lists, which begin with the two header boxes.
constexpr size_t BuyRow = 2, SellRow = 3;

struct Source {
  const char* label;
  uint32_t kindMask;  // 0: the storage list by category
};
// Kind 4 is never offered.
constexpr Source Sources[] = {{"武　器", TItem::KindWeapon},
                              {"指　輪", TItem::KindRing},
                              {"防　具", TItem::KindArmour},
                              {"道具袋", TItem::KindPlain | TItem::KindBuildup | TItem::KindHole},
                              {"倉　庫", 0}};

}  // namespace

// With no slides running this queues the opening; later calls step the slides until input can
// begin. The top lists must still hold their four elements, as BuyRow and SellRow are reached
// without an end check.
void TShopMenu::SellMenuOpen() {
  if (slides.Running()) {
    if (StepSlides()) {
      cursorRow = 0;
      state = &TShopMenu::SellMenuInput;
    }
    return;
  }
  Ui().menuCursor.MoveTo(32, 96);
  TWindowList& top = *Ui().GetWindowList(TopList);
  TTextList& topTexts = *Ui().GetTextList(TopList);
  TMenuWindow& buyRow = *std::next(top.begin(), BuyRow);
  TMenuText& buyText = *std::next(topTexts.begin(), BuyRow);
  TMenuWindow& sellRow = *std::next(top.begin(), SellRow);
  TMenuText& sellText = *std::next(topTexts.begin(), SellRow);
  slides.windowMoves.push_back(WindowMove().SetOffset(&buyRow, 32.0f, 0.0f, 0.0f, 10, 0, 1));
  slides.textMoves.push_back(TextMove().SetOffset(&buyText, 32.0f, 0.0f, 0.0f, 10, 0, 1));
  // An absolute target, as the heading's place at 0, 32 does not depend on where the row rises
  // from; SellMenuClose returns it to 32, 128.
  slides.windowMoves.push_back(WindowMove().Set(&sellRow, sellRow.x, sellRow.y, sellRow.alpha, 0.0f, 32.0f, 1.0f, 10, 5, 1));
  slides.textMoves.push_back(TextMove().Set(&sellText, sellText.x, sellText.y, sellText.alpha, 0.0f, 32.0f, 1.0f, 10, 5, 1));

  TWindowList& windows = *Ui().GetWindowList(SellList);
  TTextList& texts = *Ui().GetTextList(SellList);
  windows.clear();
  texts.clear();
  for (const Source& s : Sources) {
    const float y = 96.0f + 32.0f * static_cast<float>(windows.size());
    // The mask rides along in extra: SellMenuInput reads it for the lit row, and CloseSellList
    // finds the row again by it.
    windows.emplace_back("", "128x32", 64.0f, y, 0.0f, s.kindMask, Layer);
    texts.emplace_back(s.label, 64.0f, y, 0.0f, 128.0f, 32.0f, 0);
  }
  uint16_t row = 0;
  auto text = texts.begin();
  for (TMenuWindow& window : windows) {
    const float alpha = row == 0 ? 1.0f : 0.5f;
    // The five rows start 3 frames apart, at 10, 13, 16, 19 and 22, after 買う and 売る have begun to
    // move.
    const auto delay = static_cast<uint16_t>(10 + 3 * row++);
    slides.windowMoves.push_back(WindowMove().SetOffset(&window, -32.0f, 0.0f, alpha, 10, delay, 1));
    slides.textMoves.push_back(TextMove().SetOffset(&*text++, -32.0f, 0.0f, alpha, 10, delay, 1));
  }
}

void TShopMenu::SellMenuInput() {
  TWindowList& windows = *Ui().GetWindowList(SellList);
  const uint16_t startRow = cursorRow;
  // Adding 1 to the row, rather than taking 1 from size(), keeps the test right for an empty list.
  if (cursorRow + 1u < windows.size() && FacilityMoves(Keys(), ButtonDown)) {
    PlaySe(4);
    ++cursorRow;
  } else if (cursorRow > 0 && FacilityMoves(Keys(), ButtonUp)) {
    PlaySe(4);
    --cursorRow;
  }
  if (const TMenuWindow* lit = Highlight(windows, *Ui().GetTextList(SellList), 0, windows.size())) kindMask = lit->extra;
  // A call that moved the cursor ends here, so confirm cannot act on a row that has just been
  // reached.
  if (cursorRow != startRow) return;
  if (FacilityConfirms(Keys())) {
    PlaySe(2);
    // Mask 0 is the mark of the 倉庫 row.
    state = kindMask != 0 ? &TShopMenu::SellListOpen : &TShopMenu::SellStorageListOpen;
  } else if (FacilityCancels(Keys())) {
    PlaySe(3);
    state = &TShopMenu::SellMenuClose;
  }
}

void TShopMenu::SellMenuClose() {
  if (slides.Running()) {
    if (StepSlides()) {
      // Row 1 is 売る, the row this screen was entered from.
      cursorRow = 1;
      state = &TShopMenu::TopMenuInput;
    }
    return;
  }
  TTextList& texts = *Ui().GetTextList(SellList);
  uint16_t row = 0;
  auto text = texts.begin();
  for (TMenuWindow& window : *Ui().GetWindowList(SellList)) {
    const auto delay = static_cast<uint16_t>(3 * row++);
    slides.windowMoves.push_back(WindowMove().SetOffset(&window, 32.0f, 0.0f, 0.0f, 10, delay, 1));
    if (text != texts.end()) slides.textMoves.push_back(TextMove().SetOffset(&*text++, 32.0f, 0.0f, 0.0f, 10, delay, 1));
  }
  Ui().menuCursor.MoveTo(32, 128);
  // Start delay of the last row to leave: with five rows it is 3 * 4 = 12, so 売る sets off at 17
  // and 買う at 22. The test on row keeps an empty list from counting below zero.
  const auto last = static_cast<uint16_t>(3 * (row > 0 ? row - 1 : 0));
  TWindowList& top = *Ui().GetWindowList(TopList);
  TTextList& topTexts = *Ui().GetTextList(TopList);
  TMenuWindow& sellRow = *std::next(top.begin(), SellRow);
  TMenuText& sellText = *std::next(topTexts.begin(), SellRow);
  // Undoes the 32 pixels of SellMenuOpen; the alpha is 0.5 because the cursor returns to 売る.
  slides.windowMoves.push_back(WindowMove().SetOffset(&*std::next(top.begin(), BuyRow), -32.0f, 0.0f, 0.5f, 10, last + 10, 1));
  slides.textMoves.push_back(TextMove().SetOffset(&*std::next(topTexts.begin(), BuyRow), -32.0f, 0.0f, 0.5f, 10, last + 10, 1));
  slides.windowMoves.push_back(WindowMove().Set(&sellRow, sellRow.x, sellRow.y, sellRow.alpha, 32.0f, 128.0f, 1.0f, 10, last + 5, 1));
  slides.textMoves.push_back(TextMove().Set(&sellText, sellText.x, sellText.y, sellText.alpha, 32.0f, 128.0f, 1.0f, 10, last + 5, 1));
}
