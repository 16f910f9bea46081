// Selling, third screen: the cursor on the sell list's page picks the item to
// sell, with its detail panel; equipment slides the list to the left-hand
// layout, turns between its three detail views, shows its socket panel and
// opens the socket view.
#include <iterator>
#include <utility>

#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Input/FacilityKeys.h"
#include "Shop/ShopRows.h"
#include "Shop/TShopMenu.h"

namespace {

// Runs the item list of the selling side: SellItemOpen brings it in, SellItemInput handles cursor,
// scrolling and detail pages, and SellItemClose undoes the opening and returns to the menu it came
// from. Equipment takes a longer path in both open and close, because the whole list shifts to
// make room for the socket panel; other kinds stay where they are. Open and close queue their
// moves once and step them on later calls. source, savedCategory and storageListFlag have to
// survive from open to close, since close restores the cursor from them.
constexpr const char* SellList = "sell";
// The source menu row that is lit again on closing when storageListFlag is set.
constexpr size_t StorageRow = 4;
// The list moves this far left for equipment's layout.
constexpr float LayoutShift = 192.0f;

}  // namespace

void TShopMenu::SellItemOpen() {
  if (slides.Running()) {
    if (StepSlides()) {
      // cursorRow still holds the row of the menu that was left, and is about to be reused for the
      // item list. It is kept in savedCategory or in source, and SellItemClose reads it back from
      // the same place, so the two branches there must match these.
      if (storageListFlag) {
        source = 1;
        savedCategory = cursorRow;
      } else {
        source = cursorRow;
      }
      cursorRow = 0;
      detailPage = 0;
      state = &TShopMenu::SellItemInput;
    }
    return;
  }
  TWindowList& rows = *Ui().GetWindowList(ShopRowList);
  // The row's window carries the item's serial. There must be at least one row: front() on an
  // empty list is undefined.
  selectedSerial = rows.front().extra;
  GetMessageWindow()->AddCommand(TEventCommandPtr(new TClearMessageCommand()));
  Ui().GetTextList(ShopDetailList)->clear();
  // Other kinds need no new layout: the first row lights up, the rest dim, the side arrows fade
  // and the list stays in place.
  if (!IsEquipment()) {
    SlideRows(Ui(), slides, [](size_t i, const TMenuWindow& w) {
      return TRowMove{w.x, w.y, w.alpha, w.x, w.y, i == 0 ? 1.0f : 0.3f, 3, 0, 1};
    });
    Ui().menuCursor.MoveTo(static_cast<int32_t>(rows.front().x), static_cast<int32_t>(rows.front().y));
    ShowItemDetail(ShopDetailList, selectedSerial, 0, 0, true, 0, true);
    for (size_t arrow : {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow}) {
      slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(arrow), 0.0f, 0.0f, 0.0f, 3, 0, 1));
    }
    return;
  }
  // The source menu fades out to the left row by row; then the list, its
  // header, strip and arrows move to the left-hand layout.
  TTextList& sellTexts = *Ui().GetTextList(SellList);
  auto sellText = sellTexts.begin();
  uint16_t row = 0;
  for (TMenuWindow& window : *Ui().GetWindowList(SellList)) {
    const auto delay = static_cast<uint16_t>(3 * row++);
    slides.windowMoves.push_back(WindowMove().SetOffset(&window, -32.0f, 0.0f, 0.0f, 10, delay, 1));
    if (sellText != sellTexts.end()) slides.textMoves.push_back(TextMove().SetOffset(&*sellText++, -32.0f, 0.0f, 0.0f, 10, delay, 1));
  }
  TWindowList& frames = *Ui().GetWindowList(ShopStripList);
  // The strip needs at least two windows; they start five frames apart, after the source menu has
  // begun to leave.
  slides.windowMoves.push_back(WindowMove().SetOffset(&frames.front(), -LayoutShift, 0.0f, 1.0f, 10, 20, 1));
  slides.windowMoves.push_back(WindowMove().SetOffset(&*std::next(frames.begin()), -LayoutShift, 0.0f, 1.0f, 10, 25, 1));
  for (TMenuText& glyph : *Ui().GetTextList(ShopStripList)) {
    slides.textMoves.push_back(TextMove().SetOffset(&glyph, -LayoutShift, 0.0f, glyph.alpha, 10, 20, 1));
  }
  for (size_t arrow : {TInterfaceManager::UpArrow, TInterfaceManager::DownArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(arrow), -LayoutShift, 0.0f, Arrow(arrow).opacity, 10, 25, 1));
  }
  SlideRows(Ui(), slides, [](size_t i, const TMenuWindow& w) {
    return TRowMove{w.x, w.y, w.alpha, w.x - LayoutShift, w.y, i == 0 ? 1.0f : 0.3f, 10, 25, 1};
  });
  // The strip's arrows leave with it and come back as the page arrows, the
  // right one shown (page 0).
  const struct {
    size_t arrow;
    float stripX, leftX, pageX, pageAlpha;
  } sides[] = {{TInterfaceManager::LeftArrow, 312.0f, 120.0f, 64.0f, 0.0f},
               {TInterfaceManager::RightArrow, 376.0f, 184.0f, 560.0f, 1.0f}};
  for (const auto& s : sides) {
    TArrowMarker& arrow = Arrow(s.arrow);
    // Each arrow gets three moves, timed by their delays and not by the order here. From 20 it
    // fades out with the strip over 10 frames, at 31 it jumps to its page position while
    // invisible, and from 32 it fades to its page opacity. A jump before the fade has ended would
    // be seen.
    slides.markerMoves.push_back(MarkerMove().Set(&arrow, s.pageX, 392.0f, 0.0f, s.pageX, 392.0f, 0.0f, 1, 31, 1));
    slides.markerMoves.push_back(MarkerMove().Set(&arrow, s.pageX, 392.0f, 0.0f, s.pageX, 392.0f, s.pageAlpha, 3, 32, 1));
    slides.markerMoves.push_back(MarkerMove().Set(&arrow, s.stripX, 104.0f, 1.0f, s.leftX, 104.0f, 0.0f, 10, 20, 1));
  }
  // The rows have not moved yet, so the shift is subtracted to send the cursor to where the first
  // row will come to rest.
  Ui().menuCursor.MoveTo(static_cast<int32_t>(rows.front().x - LayoutShift), static_cast<int32_t>(rows.front().y));
  ShowItemDetail(ShopDetailList, selectedSerial, 0, 0, true, 32, true);
  TWindowList& sockets = *Ui().GetWindowList(ShopSocketList);
  // Emptying the list makes ShowSocketPanel build the whole panel anew, 32 to the right of its
  // place, invisible and without moves of its own. The loop below then slides it in: socket 0 is
  // built at x 427 and rests at 395. With old windows left, the panel would crossfade in place
  // instead.
  sockets.clear();
  ShowSocketPanel(selectedSerial, 0);
  for (TMenuWindow& window : sockets) {
    slides.windowMoves.push_back(WindowMove().SetOffset(&window, -32.0f, 0.0f, 1.0f, 10, 35, 1));
  }
}

void TShopMenu::SellItemInput() {
  if (slides.Running()) {
    if (StepSlides()) RemoveFadedRows();
    return;
  }
  const uint16_t startRow = cursorRow;
  const uint16_t startPage = detailPage;
  uint32_t& first = ViewFirstIndex();
  const auto where = static_cast<uint8_t>(source);
  // Asks for more than a page, so n above PageRows means an entry lies below the visible rows.
  const uint32_t n = CountListed(kindMask, where, first, PageQuery);
  const size_t rows = Ui().GetTextList(ShopRowList)->size();
  const bool down = FacilityMoves(Keys(), ButtonDown);
  const bool up = FacilityMoves(Keys(), ButtonUp);
  bool scrolled = false;
  // Moves inside the page come first; the list scrolls only when the cursor already stands on its
  // first or last row.
  if (down && cursorRow + 1u < rows) {
    PlaySe(4);
    ++cursorRow;
  } else if (up && cursorRow > 0) {
    PlaySe(4);
    --cursorRow;
  } else if (up && startRow == 0 && first > 0) {
    PlaySe(4);
    --first;
    TItemManager::ItemList listing;
    GetItemManager()->ListItems(listing, kindMask, where, first, PageRows);
    BuildSellRows(listing, PageRows);
    // The entry above comes in on top; the former last row is not rebuilt.
    SlidePickScroll(Ui(), slides, ListX(), true);
    Arrow(TInterfaceManager::DownArrow).opacity = 1.0f;
    Arrow(TInterfaceManager::UpArrow).opacity = first > 0 ? 1.0f : 0.0f;
    scrolled = true;
  } else if (down && startRow == PageRows - 1 && n > PageRows) {
    PlaySe(4);
    TItemManager::ItemList listing;
    // Listed before the index moves, the reverse of scrolling up, so the rows hold both the entry
    // that leaves and the one that comes in. With nine entries and first at 0, rows are built for
    // entries 0 to 8 and first becomes 1.
    GetItemManager()->ListItems(listing, kindMask, where, first, PageQuery);
    ++first;
    BuildSellRows(listing, PageQuery);
    // The first entry leaves at the top; the one that comes in takes the cursor.
    SlidePickScroll(Ui(), slides, ListX(), false);
    Arrow(TInterfaceManager::UpArrow).opacity = 1.0f;
    Arrow(TInterfaceManager::DownArrow).opacity = CountListed(kindMask, where, first, PageQuery) > PageRows ? 1.0f : 0.0f;
    scrolled = true;
  }
  if (!up && !down) TurnDetailPage(startPage);
  // The rows are in motion after a scroll, so restyling and the confirm and cancel keys wait for a
  // later frame.
  if (scrolled) return;
  RestyleRows();
  // If a page turn or the restyling has queued moves, the keys below wait until these are done.
  if (slides.Running()) return;
  // Confirm and cancel count only while no direction is held.
  if (Keys().direction == 0 && ConfirmPressed(Keys())) {
    // Confirm wins over a cancel of the same frame.
    PlaySe(2);
    state = &TShopMenu::SellConfirm;
  } else if (Keys().direction == 0 && CancelPressed(Keys())) {
    PlaySe(3);
    state = &TShopMenu::SellItemClose;
  } else if (IsEquipment() && FacilityFreshPress(Keys(), ButtonRight)) {
    PlaySe(4);
    EnterSocketView(&TShopMenu::SellItemInput, &TShopMenu::SellSocketViewInput);
  }
}

// Uses the same key handling as buying; the list it returns to comes from pendingState.
void TShopMenu::SellSocketViewInput() { SocketViewInput(); }

void TShopMenu::SellItemClose() {
  if (slides.Running()) {
    if (StepSlides()) {
      // The reverse of the end of SellItemOpen: the cursor goes back to the row the item list was
      // opened from.
      if (storageListFlag) {
        cursorRow = savedCategory;
        state = &TShopMenu::SellStorageListInput;
      } else {
        cursorRow = source;
        state = &TShopMenu::SellListInput;
      }
    }
    return;
  }
  // Mirrors the opening in reverse order: the socket panel leaves at once, the strip and list
  // shift back from 10 and 15, and the source menu returns from 25.
  if (IsEquipment()) {
    for (TMenuWindow& window : *Ui().GetWindowList(ShopSocketList)) {
      slides.windowMoves.push_back(WindowMove().SetOffset(&window, 32.0f, 0.0f, 0.0f, 10, 0, 1));
    }
    TWindowList& frames = *Ui().GetWindowList(ShopStripList);
    slides.windowMoves.push_back(WindowMove().SetOffset(&frames.front(), LayoutShift, 0.0f, 1.0f, 10, 10, 1));
    slides.windowMoves.push_back(WindowMove().SetOffset(&*std::next(frames.begin()), LayoutShift, 0.0f, 1.0f, 10, 15, 1));
    for (TMenuText& glyph : *Ui().GetTextList(ShopStripList)) {
      slides.textMoves.push_back(TextMove().SetOffset(&glyph, LayoutShift, 0.0f, glyph.alpha, 10, 10, 1));
    }
    for (size_t arrow : {TInterfaceManager::UpArrow, TInterfaceManager::DownArrow}) {
      slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(arrow), LayoutShift, 0.0f, Arrow(arrow).opacity, 10, 15, 1));
    }
    SlideRowsBy(Ui(), slides, LayoutShift, 0.5f, 10, 15);
    // The source menu comes back with the chosen row lit.
    TTextList& sellTexts = *Ui().GetTextList(SellList);
    auto sellText = sellTexts.begin();
    uint16_t row = 0;
    for (TMenuWindow& window : *Ui().GetWindowList(SellList)) {
      // Tested before row is advanced in the delay below. Row 4, if lit, starts at 25 + 12 = 37.
      const bool chosen = storageListFlag ? row == StorageRow : window.extra == kindMask;
      const float alpha = chosen ? 1.0f : 0.5f;
      const auto delay = static_cast<uint16_t>(25 + 3 * row++);
      slides.windowMoves.push_back(WindowMove().SetOffset(&window, 32.0f, 0.0f, alpha, 10, delay, 1));
      if (sellText != sellTexts.end()) slides.textMoves.push_back(TextMove().SetOffset(&*sellText++, 32.0f, 0.0f, alpha, 10, delay, 1));
    }
    // The page arrows fade where they stand, then come back to the strip.
    const struct {
      size_t arrow;
      float leftX, stripX;
    } sides[] = {{TInterfaceManager::LeftArrow, 120.0f, 312.0f}, {TInterfaceManager::RightArrow, 184.0f, 376.0f}};
    for (const auto& s : sides) {
      TArrowMarker& arrow = Arrow(s.arrow);
      // Read before any move is queued, so the fade starts from the arrow's present place and
      // opacity. It runs for 3 frames from 0, the invisible jump comes at 4 and the return to the
      // strip at 10.
      const float x = arrow.x, y = arrow.y, alpha = arrow.opacity;
      slides.markerMoves.push_back(MarkerMove().Set(&arrow, s.leftX, 104.0f, 0.0f, s.leftX, 104.0f, 0.0f, 1, 4, 1));
      slides.markerMoves.push_back(MarkerMove().Set(&arrow, s.leftX, 104.0f, 0.0f, s.stripX, 104.0f, 1.0f, 10, 10, 1));
      slides.markerMoves.push_back(MarkerMove().Set(&arrow, x, y, alpha, x, y, 0.0f, 3, 0, 1));
    }
  } else {
    SlideRows(Ui(), slides, [](size_t, const TMenuWindow& w) {
      return TRowMove{w.x, w.y, w.alpha, w.x, w.y, 0.5f, 3, 0, 1};
    });
    for (size_t arrow : {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow}) {
      slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(arrow), 0.0f, 0.0f, 1.0f, 3, 0, 1));
    }
  }
  Ui().GetTextList(ShopDetailList)->clear();
  // The serial is zero after the last listed item was sold, and then there is no detail to fade
  // out.
  if (selectedSerial != 0) ShowItemDetail(ShopDetailList, selectedSerial, detailPage, 0, false, 0, true);
  Ui().menuCursor.MoveTo(334, 106);
}
