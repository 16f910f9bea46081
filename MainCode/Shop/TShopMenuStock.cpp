// Buying, second screen: the stock of the chosen category, eight rows a page,
// scrolled one entry at a time, with the detail panel of the row under the
// cursor. Equipment (the left-hand layout) also shows its socket panel, turns
// between its three detail views and opens the socket view.
#include <iterator>
#include <utility>

#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Input/FacilityKeys.h"
#include "Item/TItemManager.h"
#include "Shop/ShopRows.h"
#include "Shop/TShopMenu.h"

namespace {

constexpr const char* FrameList = "itemwin";
constexpr const char* RowList = "item";
constexpr const char* DetailList = "exp";
constexpr const char* SocketList = "hole";
constexpr const char* BuyList = "buy";

}  // namespace

// Replaces both lists with up to that many entries of the page. Opening passes PageRows; scrolling
// passes PageQuery, so that the entering and the leaving row both exist during the slide.
void TShopMenu::BuildStockRows(const TShopRecord::StockPage& stockPage, size_t rows) {
  TWindowList& windows = *Ui().GetWindowList(RowList);
  TTextList& texts = *Ui().GetTextList(RowList);
  windows.clear();
  texts.clear();
  size_t built = 0;
  for (const auto& [id, item] : stockPage) {
    if (built++ == rows) break;
    AddItemLine(RowList, RowList, *item, BuyPrice);
  }
}

// Fades the four arrows in place over 3 frames, towards what the current page calls for. The up
// arrow follows from firstIndex; whether more lies below has to come from the caller.
void TShopMenu::ArrowsToListAlphas(bool moreBelow, uint16_t delay) {
  const struct {
    size_t arrow;
    float alpha;
  } targets[] = {{TInterfaceManager::UpArrow, firstIndex > 0 ? 1.0f : 0.0f},
                 {TInterfaceManager::DownArrow, moreBelow ? 1.0f : 0.0f},
                 {TInterfaceManager::LeftArrow, LeftArrowAlpha()},
                 {TInterfaceManager::RightArrow, RightArrowAlpha()}};
  for (const auto& t : targets) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(t.arrow), 0.0f, 0.0f, t.alpha, 3, delay, 1));
  }
}

// The first call queues the opening, later calls step it, and the call that ends it resets cursor,
// index, detail page and socket cell before input starts.
void TShopMenu::StockListOpen() {
  TWindowList& frames = *Ui().GetWindowList(FrameList);
  // The frame outlives a visit: StockListClose fades it but leaves it in the list, where the next
  // opening can use it again.
  if (frames.empty()) frames.emplace_back("", "256x192", 256.0f, 128.0f, 0.0f, 0, Layer);
  if (slides.Running()) {
    if (StepSlides()) {
      cursorRow = 0;
      firstIndex = 0;
      detailPage = 0;
      socketCell = 0;
      state = &TShopMenu::StockListInput;
    }
    return;
  }
  const bool equipment = IsEquipment();
  const float x = ListX();
  uint16_t d = 0;
  if (equipment) {
    // The category menu leaves to the left; the list takes its place.
    TTextList& texts = *Ui().GetTextList(BuyList);
    auto text = texts.begin();
    uint16_t row = 0;
    for (TMenuWindow& window : *Ui().GetWindowList(BuyList)) {
      const auto delay = static_cast<uint16_t>(3 * row++);
      slides.windowMoves.push_back(WindowMove().SetOffset(&window, -32.0f, 0.0f, 0.0f, 10, delay, 1));
      if (text != texts.end()) slides.textMoves.push_back(TextMove().SetOffset(&*text++, -32.0f, 0.0f, 0.0f, 10, delay, 1));
    }
    // The list waits for the last category row to set off, plus 5 frames: four rows would give 3 *
    // 3 + 5 = 14.
    d = static_cast<uint16_t>(3 * (row > 0 ? row - 1 : 0) + 5);
  }
  const float frameX = equipment ? 32.0f : 224.0f;
  slides.windowMoves.push_back(
      WindowMove().Set(&frames.front(), frameX + 32.0f, 128.0f, 0.0f, frameX, 128.0f, 1.0f, 10, d, 1));

  TShopRecord::StockPage stockPage;
  // Asks for PageQuery entries but builds PageRows; the surplus just tells whether the down arrow
  // is needed.
  shop->QueryStock(stockPage, kindMask, 0, PageQuery);
  const size_t n = stockPage.size();
  BuildStockRows(stockPage, PageRows);
  TWindowList& windows = *Ui().GetWindowList(RowList);
  TTextList& texts = *Ui().GetTextList(RowList);
  const auto r = static_cast<uint16_t>(texts.size());
  uint16_t i = 0;
  auto text = texts.begin();
  for (TMenuWindow& window : windows) {
    if (i == 0) selectedSerial = window.extra;
    // A row starts at the height of the one above it and drops 16 pixels, so the page unrolls
    // downwards. For i = 2 it goes from 178 to 194 with delay d + 12; the first row fades in where
    // it stands.
    const float y = 162.0f + 16.0f * i, fromY = i == 0 ? 162.0f : y - 16.0f, alpha = i == 0 ? 1.0f : 0.3f;
    const auto delay = static_cast<uint16_t>(d + 10 + i);
    slides.windowMoves.push_back(WindowMove().Set(&window, x, fromY, 0.0f, x, y, alpha, 2, delay, 1));
    if (text != texts.end()) slides.textMoves.push_back(TextMove().Set(&*text++, x, fromY, 0.0f, x, y, alpha, 2, delay, 1));
    ++i;
  }
  // Equals the delay of the last row, d + 10 + (r - 1), so the down arrow, detail text and sockets
  // come in as the page is completed. With d = 0 and eight rows this is 17.
  const auto shown = static_cast<uint16_t>(d + r + 9);
  const float arrowX = x + 82.0f;
  slides.markerMoves.push_back(
      MarkerMove().Set(&Arrow(TInterfaceManager::UpArrow), arrowX, 146.0f, 0.0f, arrowX, 146.0f, 0.0f, 10, 0, 1));
  slides.markerMoves.push_back(MarkerMove().Set(&Arrow(TInterfaceManager::DownArrow), arrowX, 290.0f, 0.0f, arrowX, 290.0f,
                                                n == PageQuery ? 1.0f : 0.0f, 10, shown, 1));
  slides.markerMoves.push_back(
      MarkerMove().Set(&Arrow(TInterfaceManager::LeftArrow), 64.0f, 392.0f, 0.0f, 64.0f, 392.0f, 0.0f, 3, shown, 1));
  // Equipment opens on detail view 0 of 0 to 2, so there is a view to the right and none to the
  // left.
  slides.markerMoves.push_back(MarkerMove().Set(&Arrow(TInterfaceManager::RightArrow), 560.0f, 392.0f, 0.0f, 560.0f,
                                                392.0f, equipment ? 1.0f : 0.0f, 3, shown, 1));
  GetMessageWindow()->AddCommand(TEventCommandPtr(new TClearMessageCommand()));
  Ui().GetTextList(DetailList)->clear();
  ShowItemDetail(DetailList, selectedSerial, 0, 0, true, shown, true);
  Ui().menuCursor.MoveTo(static_cast<int32_t>(x), 162);
  if (equipment) {
    TWindowList& sockets = *Ui().GetWindowList(SocketList);
    sockets.clear();
    ShowSocketPanel(selectedSerial, 0);
    for (TMenuWindow& window : sockets) {
      slides.windowMoves.push_back(WindowMove().SetOffset(&window, -32.0f, 0.0f, 1.0f, 10, shown, 1));
    }
  }
}

void TShopMenu::StockListInput() {
  if (slides.Running()) {
    // A scroll builds a surplus row, and texts.size() limits the cursor below, so the row that
    // left must be gone before input is read again.
    if (StepSlides()) RemoveFadedRows();
    return;
  }
  const uint16_t startRow = cursorRow;
  const uint16_t startPage = detailPage;
  const uint32_t n = shop->CountStock(kindMask, firstIndex, PageQuery);
  TTextList& texts = *Ui().GetTextList(RowList);
  const bool down = FacilityMoves(Keys(), ButtonDown);
  const bool up = FacilityMoves(Keys(), ButtonUp);
  if (cursorRow + 1u < texts.size() && down) {
    PlaySe(4);
    ++cursorRow;
  }
  if (cursorRow > 0 && up) {
    PlaySe(4);
    --cursorRow;
  }
  bool scrolled = false;
  // startRow is tested, not cursorRow: a step from row 1 to row 0 has already changed cursorRow
  // and must not scroll the list as well.
  if (up && startRow == 0 && firstIndex > 0) {
    PlaySe(4);
    --firstIndex;
    TShopRecord::StockPage stockPage;
    shop->QueryStock(stockPage, kindMask, firstIndex, PageQuery);
    BuildStockRows(stockPage, PageQuery);
    // The entry that comes in on top takes the cursor; the last one leaves.
    SlidePickScroll(Ui(), slides, ListX(), true);
    Arrow(TInterfaceManager::UpArrow).opacity = firstIndex > 0 ? 1.0f : 0.0f;
    Arrow(TInterfaceManager::DownArrow).opacity = 1.0f;
    scrolled = true;
  } else if (down && startRow == PageRows - 1 && n > PageRows) {
    PlaySe(4);
    TShopRecord::StockPage stockPage;
    // Queried with the old index, so the entry that leaves is still among the rows: from
    // firstIndex 3 the rows begin at entry 3, and the page settles on 4 to 11.
    shop->QueryStock(stockPage, kindMask, firstIndex, PageQuery);
    ++firstIndex;
    BuildStockRows(stockPage, PageQuery);
    // The first entry leaves at the top; the one that comes in takes the cursor.
    SlidePickScroll(Ui(), slides, ListX(), false);
    Arrow(TInterfaceManager::UpArrow).opacity = 1.0f;
    Arrow(TInterfaceManager::DownArrow).opacity = shop->CountStock(kindMask, firstIndex, PageQuery) > PageRows ? 1.0f : 0.0f;
    scrolled = true;
  }
  TurnDetailPage(startPage);
  // RestyleRows is left out while a scroll is about to slide. The next call that gets here without
  // a new scroll finds another serial under the cursor, and the detail is brought up to date then.
  if (!scrolled) RestyleRows();
  if (slides.Running() || scrolled) return;
  if (IsEquipment() && FacilityFreshPress(Keys(), ButtonRight)) {
    PlaySe(4);
    EnterSocketView(&TShopMenu::StockListInput, &TShopMenu::SocketViewInput);
  } else if (FacilityConfirms(Keys())) {
    PlaySe(2);
    state = &TShopMenu::BuyConfirm;
  } else if (FacilityCancels(Keys())) {
    PlaySe(3);
    state = &TShopMenu::StockListClose;
  }
}

void TShopMenu::StockListClose() {
  if (slides.Running()) {
    if (StepSlides()) {
      Ui().GetWindowList(RowList)->clear();
      Ui().GetTextList(RowList)->clear();
      Ui().GetWindowList(SocketList)->clear();
      state = &TShopMenu::BuyMenuInput;
    }
    return;
  }
  const bool equipment = IsEquipment();
  if (equipment) Ui().GetWindowList(SocketList)->clear();
  const uint16_t listDelay = equipment ? 5 : 0, arrowDelay = equipment ? 12 : 7;
  slides.windowMoves.push_back(WindowMove().SetOffset(&Ui().GetWindowList(FrameList)->front(), 32.0f, 0.0f, 0.0f, 10, listDelay, 1));
  for (TMenuWindow& window : *Ui().GetWindowList(RowList)) {
    slides.windowMoves.push_back(WindowMove().SetOffset(&window, 32.0f, 0.0f, 0.0f, 10, listDelay, 1));
  }
  for (TMenuText& text : *Ui().GetTextList(RowList)) {
    slides.textMoves.push_back(TextMove().SetOffset(&text, 32.0f, 0.0f, 0.0f, 10, listDelay, 1));
  }
  for (size_t arrow : {TInterfaceManager::UpArrow, TInterfaceManager::DownArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(arrow), 32.0f, 0.0f, 0.0f, 10, listDelay, 1));
  }
  for (size_t arrow : {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(arrow), 0.0f, 0.0f, 0.0f, 3, arrowDelay, 1));
  }
  if (selectedSerial != 0) {
    Ui().GetTextList(DetailList)->clear();
    ShowItemDetail(DetailList, selectedSerial, detailPage, 0, false, arrowDelay, true);
  }
  // The category menu: in place beside the list, or back from the left.
  TTextList& texts = *Ui().GetTextList(BuyList);
  auto text = texts.begin();
  uint16_t row = 0;
  for (TMenuWindow& window : *Ui().GetWindowList(BuyList)) {
    const bool chosen = window.extra == kindMask;
    if (chosen) {
      cursorRow = row;
      // For equipment the category window still lies 32 pixels left of its place, as StockListOpen
      // moved it, so the cursor aims at where the move below will bring it.
      Ui().menuCursor.MoveTo(static_cast<int32_t>(window.x) + (equipment ? 32 : 0), static_cast<int32_t>(window.y));
    }
    if (equipment) {
      const float alpha = chosen ? 1.0f : 0.5f;
      const auto delay = static_cast<uint16_t>(17 + 3 * row);
      slides.windowMoves.push_back(WindowMove().SetOffset(&window, 32.0f, 0.0f, alpha, 10, delay, 1));
      if (text != texts.end()) slides.textMoves.push_back(TextMove().SetOffset(&*text, 32.0f, 0.0f, alpha, 10, delay, 1));
    }
    if (text != texts.end()) ++text;
    ++row;
  }
}

// startPage is the view at the start of the call, and the tests against 0 and 2 keep detailPage in
// that range. Equipment turns one view at a time, and a held confirm, cancel or direction key
// blocks it.
void TShopMenu::TurnDetailPage(uint16_t startPage) {
  const bool held = ConfirmPressed(Keys()) || CancelPressed(Keys()) || Keys().direction != 0;
  if (IsEquipment() && !held) {
    if ((Keys().extraBits & TrackerPairFirstDown) && startPage > 0) {
      PlaySe(4);
      detailPage = startPage - 1;
    } else if ((Keys().extraBits & TrackerPairSecondDown) && startPage < 2) {
      PlaySe(4);
      detailPage = startPage + 1;
    }
  }
  if (detailPage == startPage) return;
  const bool back = detailPage < startPage;
  TTextList& detail = *Ui().GetTextList(DetailList);
  if (!detail.empty()) {
    detail.clear();
    // The old view is drawn afresh with its leaving slide, and the new one follows 3 frames later;
    // the 1 and 2 change places between them and with the direction of the turn.
    ShowItemDetail(DetailList, selectedSerial, startPage, back ? 2 : 1, false, 0, true);
  }
  ShowItemDetail(DetailList, selectedSerial, detailPage, back ? 1 : 2, true, 3, true);
  Arrow(TInterfaceManager::LeftArrow).opacity = detailPage != 0 ? 1.0f : 0.0f;
  Arrow(TInterfaceManager::RightArrow).opacity = detailPage != 2 ? 1.0f : 0.0f;
}

// Called again and again while the list is idle, so it stops early when no row is lit or the same
// serial is still selected; detail and sockets are rebuilt only on a change.
void TShopMenu::RestyleRows() {
  TMenuWindow* lit = LightRow(Ui(), cursorRow, 1.0f, 0.3f);
  if (lit == nullptr) return;
  Ui().menuCursor.MoveTo(static_cast<int32_t>(lit->x), static_cast<int32_t>(lit->y));
  if (lit->extra == selectedSerial) return;
  selectedSerial = lit->extra;
  Ui().GetTextList(DetailList)->clear();
  ShowItemDetail(DetailList, selectedSerial, detailPage, 0, true, 0, false);
  if (IsEquipment()) ShowSocketPanel(selectedSerial, 0);
}

void TShopMenu::EnterSocketView(State back, State view) {
  // The way back is kept in pendingState while the view takes over as the state; StockListInput
  // passes itself as the way back.
  pendingState = back;
  state = view;
  socketCell = 0;
  TArrowMarker& point = Arrow(TInterfaceManager::PointArrow);
  point.opacity = 0.3f;
  point.x = 395.0f;
  point.y = 192.0f;
  Ui().menuCursor.MoveTo(395, 192);
  ShowSocketItem();
  // Left and right stand for the detail views, so they go dark while the socket view has the
  // input.
  Arrow(TInterfaceManager::LeftArrow).opacity = 0.0f;
  Arrow(TInterfaceManager::RightArrow).opacity = 0.0f;
}
