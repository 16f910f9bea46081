// Buying, first screen: the categories this shop sells. A category without
// stock gets the clerk's sold-out line and the menu stays.
#include <iterator>

#include "Event/TMessageWindow.h"
#include "Input/FacilityKeys.h"
#include "Shop/TShopMenu.h"

namespace {

// Runs the category menu of the buying side as three states. BuyMenuOpen builds a row for each
// flagged category and slides it in, BuyMenuInput moves the cursor and picks, and BuyMenuClose
// slides the rows out and hands control back to the top menu. Open and close queue their moves on
// a first call, then step them on later calls and change state once they are done. Each row's
// window carries its kind mask, which the input state copies to kindMask for the stock queries
// that follow.
constexpr const char* BuyList = "buy";
constexpr const char* TopList = "loot";

struct Category {
  const char* label;
  uint32_t kindMask;
};
// In menu order, each shown when its flag in the shop record is set.
constexpr Category Categories[TShopRecord::CategoryCount] = {
    {"武　器", TItem::KindWeapon}, {"指　輪", TItem::KindRing}, {"防　具", TItem::KindArmour},
    {"アイテム", TItem::KindPlain}, {"強　化", TItem::KindBuildup}};

const char* SoldOutLine(uint32_t shopId) {
  switch (shopId) {
    case 1:
      return "それは品切れだな。";
    case 2:
      return "それは品切れですね～。";
    case 3:
      return "それは品切れ。";
    default:
      return nullptr;
  }
}

}  // namespace

// Works on the third and fourth entries of both top lists, so each list must hold at least four.
// The buy row gets an absolute target but the sell row an offset, so closing has to pass the
// opposite of the 32 that opening used to bring the sell row back to its place.
void TShopMenu::SlideTopRows(float buyX, float buyY, uint16_t buyDelay, float sellDx, float sellAlpha,
                             uint16_t sellDelay) {
  TWindowList& top = *Ui().GetWindowList(TopList);
  TTextList& topTexts = *Ui().GetTextList(TopList);
  TMenuWindow& buyRow = *std::next(top.begin(), 2);
  TMenuText& buyText = *std::next(topTexts.begin(), 2);
  slides.windowMoves.push_back(
      WindowMove().Set(&buyRow, buyRow.x, buyRow.y, buyRow.alpha, buyX, buyY, 1.0f, 10, buyDelay, 1));
  slides.textMoves.push_back(
      TextMove().Set(&buyText, buyText.x, buyText.y, buyText.alpha, buyX, buyY, 1.0f, 10, buyDelay, 1));
  slides.windowMoves.push_back(WindowMove().SetOffset(&*std::next(top.begin(), 3), sellDx, 0.0f, sellAlpha, 10, sellDelay, 1));
  slides.textMoves.push_back(TextMove().SetOffset(&*std::next(topTexts.begin(), 3), sellDx, 0.0f, sellAlpha, 10, sellDelay, 1));
}

void TShopMenu::BuyMenuOpen() {
  if (slides.Running()) {
    if (StepSlides()) {
      cursorRow = 0;
      state = &TShopMenu::BuyMenuInput;
    }
    return;
  }
  Ui().menuCursor.MoveTo(32, 96);
  // 買う rises to the corner and stays while buying; 売る leaves.
  SlideTopRows(0.0f, 32.0f, 5, 32.0f, 0.0f, 0);

  TWindowList& windows = *Ui().GetWindowList(BuyList);
  TTextList& texts = *Ui().GetTextList(BuyList);
  windows.clear();
  texts.clear();
  const uint8_t* flags = shop->GetCategoryFlags();
  for (size_t c = 0; c < TShopRecord::CategoryCount; ++c) {
    if (flags[c] == 0) continue;
    // Rows are placed by how many are already built, not by category number, so a hidden category
    // leaves no gap: flags 1,0,1,0,0 give rows at y 96 and 128.
    const float y = 96.0f + 32.0f * static_cast<float>(windows.size());
    windows.emplace_back("", "128x32", 64.0f, y, 0.0f, Categories[c].kindMask, Layer);
    texts.emplace_back(Categories[c].label, 64.0f, y, 0.0f, 128.0f, 32.0f, 0);
  }
  uint16_t row = 0;
  auto text = texts.begin();
  for (TMenuWindow& window : windows) {
    const float alpha = row == 0 ? 1.0f : 0.5f;
    const auto delay = static_cast<uint16_t>(10 + 3 * row);
    slides.windowMoves.push_back(WindowMove().SetOffset(&window, -32.0f, 0.0f, alpha, 10, delay, 1));
    slides.textMoves.push_back(TextMove().SetOffset(&*text++, -32.0f, 0.0f, alpha, 10, delay, 1));
    ++row;
  }
}

void TShopMenu::BuyMenuInput() {
  TWindowList& windows = *Ui().GetWindowList(BuyList);
  const uint16_t startRow = cursorRow;
  if (cursorRow + 1u < windows.size() && FacilityMoves(Keys(), ButtonDown)) {
    PlaySe(4);
    ++cursorRow;
  }
  if (cursorRow > 0 && FacilityMoves(Keys(), ButtonUp)) {
    PlaySe(4);
    --cursorRow;
  }
  // Done before the early return, so kindMask follows the cursor even on a frame that moved it.
  if (const TMenuWindow* lit = Highlight(windows, *Ui().GetTextList(BuyList), 0, windows.size())) kindMask = lit->extra;
  if (cursorRow != startRow) return;
  // Cancel is tested first and wins over a confirm in the same frame.
  if (FacilityCancels(Keys())) {
    PlaySe(3);
    state = &TShopMenu::BuyMenuClose;
  } else if (FacilityConfirms(Keys())) {
    PlaySe(2);
    // Only whether the category holds anything: the stock list asks again.
    if (shop->CountStock(kindMask, 0, PageRows) != 0) {
      state = &TShopMenu::StockListOpen;
    } else {
      GetMessageWindow()->ClearCommands();
      SayLine(SoldOutLine(shop->GetId()));
    }
  }
}

void TShopMenu::BuyMenuClose() {
  if (slides.Running()) {
    if (StepSlides()) {
      cursorRow = 0;
      state = &TShopMenu::TopMenuInput;
    }
    return;
  }
  TTextList& texts = *Ui().GetTextList(BuyList);
  uint16_t row = 0;
  auto text = texts.begin();
  for (TMenuWindow& window : *Ui().GetWindowList(BuyList)) {
    const auto delay = static_cast<uint16_t>(3 * row++);
    slides.windowMoves.push_back(WindowMove().SetOffset(&window, 32.0f, 0.0f, 0.0f, 10, delay, 1));
    if (text != texts.end()) slides.textMoves.push_back(TextMove().SetOffset(&*text++, 32.0f, 0.0f, 0.0f, 10, delay, 1));
  }
  Ui().menuCursor.MoveTo(32, 96);
  // After the loop, row is the number of rows. With three, they leave at delays 0, 3 and 6, the
  // buy row returns at 11 and the sell row at 16.
  const auto back = static_cast<uint16_t>(3 * row + 2);
  SlideTopRows(32.0f, 96.0f, back, -32.0f, 0.5f, static_cast<uint16_t>(back + 5));
}
