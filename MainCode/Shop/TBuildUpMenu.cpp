/*
 * Runs the counter as a chain of states, each called again until it points `state` at the next:
 * the list opens, is browsed by source, and a row is picked for the question or let go again. In
 * the opening and closing states, idle slides mean the first call, which queues the moves; later
 * calls step them and hand over at their end. The input states read no keys while slides run, so
 * rows are rebuilt only when no move points at them. The place in a listing is its first index
 * plus pickRow on the page.
 */
#include "Shop/TBuildUpMenu.h"

#include <iterator>

#include "Common/vornString.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Input/FacilityKeys.h"
#include "Shop/ShopMessages.h"
#include "Shop/ShopRows.h"
#include "Shop/TLabelStrip.h"
#include "Shop/TShopManager.h"

namespace {

constexpr float RowX = 224.0f;
constexpr TLabelStrip Strip(SourceWords, 2, 314.0f);

}  // namespace

uint32_t TBuildUpMenu::handOverPhase = 0;
uint8_t TBuildUpMenu::rewardPending = 0;

TBuildUpMenu::TBuildUpMenu(uint32_t shopId) : shop(GetShopManager()->GetShop(shopId)) {
  // Both are static and outlive a menu, so a new counter must clear what the last one left.
  handOverPhase = 0;
  rewardPending = 0;
}

void TBuildUpMenu::AddItemLine(const std::string& windowList, const std::string& textList, const TItem& item) {
  AddShopItemLine(Ui(), windowList, textList, item,
                  vornSDK::Common::MakeString("  %5uLv", static_cast<unsigned>(item.requiredLevel)));
}

void TBuildUpMenu::ShowItemDetail(const std::string& textList, uint32_t serial, bool appear, uint16_t delay,
                                  bool animate) {
  ShowShopItemDetail(Ui(), slides, textList, serial, 0, 0, appear, delay, animate);
}

void TBuildUpMenu::List(TItemManager::ItemList& out, uint32_t first, uint16_t count) const {
  GetItemManager()->ListItems(out, TItem::KindBuildup, source, first, count);
}

// The count stops at PageQuery, so a result equal to it is read as more entries below the page,
// not as an exact total.
uint32_t TBuildUpMenu::Count(uint32_t first) const { return CountListed(TItem::KindBuildup, source, first, PageQuery); }

// The new rows stay invisible at (0, 0) until a slide places them, so the callers queue one
// straight after.
void TBuildUpMenu::BuildRows(const TItemManager::ItemList& listing, size_t rows) {
  Ui().GetWindowList(ShopRowList)->clear();
  Ui().GetTextList(ShopRowList)->clear();
  size_t built = 0;
  for (const auto& [key, item] : listing) {
    if (built++ == rows) break;
    AddItemLine(ShopRowList, ShopRowList, *item);
  }
}

void TBuildUpMenu::DropIn(uint16_t delay) {
  TItemManager::ItemList listing;
  List(listing, FirstIndex(), PageQuery);
  // The rows are appended, not replaced, so that old ones can still roll out while these drop in.
  DropInRows(Ui(), slides, listing, RowX, delay, [this](const TItem& item) { AddItemLine(ShopRowList, ShopRowList, item); });
  Arrow(TInterfaceManager::UpArrow).opacity = FirstIndex() > 0 ? 1.0f : 0.0f;
  Arrow(TInterfaceManager::DownArrow).opacity = listing.size() == PageQuery ? 1.0f : 0.0f;
}

// Meant for the moment the slides have ended: before that, a row waiting to fade in is also at
// alpha 0 and would be removed.
void TBuildUpMenu::TidyRows(bool strip) {
  if (strip) Ui().GetTextList(ShopStripList)->remove_if([](const TMenuText& glyph) { return glyph.alpha <= 0.0f; });
  RemoveFadedWindows(*Ui().GetWindowList(ShopRowList), Ui().GetTextList(ShopRowList));
}

void TBuildUpMenu::ItemListOpen() {
  Ui().menuActive = true;
  TWindowList& frames = *Ui().GetWindowList(ShopStripList);
  if (frames.empty()) {
    frames.emplace_back("select1", "256x32", 224.0f, 96.0f, 0.0f, 0, Layer);
    frames.emplace_back("select2", "256x192", 224.0f, 128.0f, 0.0f, 0, Layer);
  }
  TTextList& strip = *Ui().GetTextList(ShopStripList);
  if (strip.empty()) Strip.Build(strip, 0);
  if (slides.Running()) {
    if (StepSlides()) {
      pickRow = 0;
      source = 0;
      bagFirstIndex = 0;
      storageFirstIndex = 0;
      state = &TBuildUpMenu::ItemListInput;
    }
    return;
  }
  slides.windowMoves.push_back(WindowMove().SetOffset(&frames.front(), -32.0f, 0.0f, 1.0f, 10, 0, 1));
  slides.windowMoves.push_back(WindowMove().SetOffset(&*std::next(frames.begin()), -32.0f, 0.0f, 1.0f, 10, 5, 1));
  Strip.SlideIn(strip, 0, slides);
  Ui().menuCursor.MoveTo(302, 106);
  slides.markerMoves.push_back(
      MarkerMove().Set(&Arrow(TInterfaceManager::LeftArrow), 312.0f, 104.0f, 0.0f, 280.0f, 104.0f, 1.0f, 10, 0, 1));
  slides.markerMoves.push_back(
      MarkerMove().Set(&Arrow(TInterfaceManager::RightArrow), 376.0f, 104.0f, 0.0f, 344.0f, 104.0f, 1.0f, 10, 0, 1));
  source = 0;
  bagFirstIndex = 0;
  // The lower frame waits 5 frames and slides for 10, so with a delay of 15 the first row drops in
  // as the frame arrives. The source and first index are reset before this because the listing is
  // read through them.
  DropIn(15);
  // DropIn has just set this opacity from the listing; it is kept as the end value of a slide that
  // starts at 0.
  const float down = Arrow(TInterfaceManager::DownArrow).opacity;
  slides.markerMoves.push_back(
      MarkerMove().Set(&Arrow(TInterfaceManager::UpArrow), 344.0f, 146.0f, 0.0f, 312.0f, 146.0f, 0.0f, 10, 5, 1));
  slides.markerMoves.push_back(
      MarkerMove().Set(&Arrow(TInterfaceManager::DownArrow), 344.0f, 290.0f, 0.0f, 312.0f, 290.0f, down, 10, 5, 1));
}

void TBuildUpMenu::ItemListInput() {
  if (slides.Running()) {
    if (StepSlides()) TidyRows(true);
    return;
  }
  const uint8_t start = source;
  TTextList& strip = *Ui().GetTextList(ShopStripList);
  if (FacilityFreshPress(Keys(), ButtonLeft) || FacilityFreshPress(Keys(), ButtonRight)) {
    PlaySe(4);
    source = static_cast<uint8_t>(Strip.Turn(strip, start, DirectionPressed(Keys(), ButtonLeft) ? -1 : 1, slides));
  } else if (!ConfirmPressed(Keys())) {
    uint32_t& first = FirstIndex();
    if (FacilityMoves(Keys(), ButtonUp)) {
      if (first > 0) {
        PlaySe(4);
        --first;
        TItemManager::ItemList listing;
        List(listing, first, PageQuery);
        BuildRows(listing, PageQuery);
        SlideBrowseScroll(Ui(), slides, RowX, true);
        Arrow(TInterfaceManager::UpArrow).opacity = first > 0 ? 1.0f : 0.0f;
        Arrow(TInterfaceManager::DownArrow).opacity = 1.0f;
      }
    } else if (FacilityMoves(Keys(), ButtonDown)) {
      if (Count(first) == PageQuery) {
        PlaySe(4);
        TItemManager::ItemList listing;
        // Listed before the index moves on, so that row 0 is the entry about to leave: from first
        // = 4 the rows start at entry 4, which fades out and leaves entry 5 on top. Going up, the
        // index moves first, as row 0 is then the entry coming in.
        List(listing, first, PageQuery);
        ++first;
        BuildRows(listing, PageQuery);
        SlideBrowseScroll(Ui(), slides, RowX, false);
        Arrow(TInterfaceManager::UpArrow).opacity = 1.0f;
        Arrow(TInterfaceManager::DownArrow).opacity = Count(first) == PageQuery ? 1.0f : 0.0f;
      }
    } else if (FacilityCancels(Keys())) {
      PlaySe(3);
      state = &TBuildUpMenu::ItemListClose;
    }
  } else if (FacilityConfirms(Keys())) {
    PlaySe(2);
    // ItemPickOpen takes the front row without a test, so an empty list must not get there.
    if (!Ui().GetWindowList(ShopRowList)->empty()) state = &TBuildUpMenu::ItemPickOpen;
  }
  if (source == start) return;
  // Counted before DropIn adds rows. With 8 old rows the top one rolls out after 7 frames and the
  // first new one drops in after 8.
  const auto n = static_cast<uint16_t>(Ui().GetTextList(ShopRowList)->size());
  RollOutRows(Ui(), slides, true);
  DropIn(n);
}

void TBuildUpMenu::ItemListClose() {
  if (slides.Running()) {
    // The counter is left only once the way out, queued by the first call, has played.
    if (StepSlides()) LeaveCounter();
    return;
  }
  SlideStripListOut(192.0f);
}

void TBuildUpMenu::ItemPickOpen() {
  if (slides.Running()) {
    if (StepSlides()) {
      pickRow = 0;
      state = &TBuildUpMenu::ItemPickInput;
    }
    return;
  }
  SlideRows(Ui(), slides, [](size_t i, const TMenuWindow& w) {
    return TRowMove{w.x, w.y, w.alpha, w.x, w.y, i == 0 ? 1.0f : 0.3f, 3, 0, 1};
  });
  const TMenuWindow& top = Ui().GetWindowList(ShopRowList)->front();
  Ui().menuCursor.MoveTo(static_cast<int32_t>(top.x), static_cast<int32_t>(top.y));
  // The window carries the serial that AddShopItemLine gave it, which ties the row to its item
  // without a second listing.
  selectedSerial = top.extra;
  QueueMessage(new TClearMessageCommand());
  ShowItemDetail(ShopDetailList, selectedSerial, true, 0, true);
  for (size_t arrow : {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(arrow), 0.0f, 0.0f, 0.0f, 3, 0, 1));
  }
}

void TBuildUpMenu::ItemPickInput() {
  if (slides.Running()) {
    if (StepSlides()) TidyRows(false);
    return;
  }
  uint32_t& first = FirstIndex();
  const uint32_t listed = Count(first);
  const size_t rows = Ui().GetTextList(ShopRowList)->size();
  const bool down = FacilityMoves(Keys(), ButtonDown);
  const bool up = FacilityMoves(Keys(), ButtonUp);
  bool scrolled = false;
  // Moves within the page are tried first, so the page scrolls only when the cursor is already at
  // its top or bottom row.
  if (down && pickRow + 1u < rows) {
    PlaySe(4);
    ++pickRow;
  } else if (up && pickRow > 0) {
    PlaySe(4);
    --pickRow;
  } else if (up && first > 0) {
    PlaySe(4);
    --first;
    TItemManager::ItemList listing;
    List(listing, first, PageRows);
    BuildRows(listing, PageRows);
    SlidePickScroll(Ui(), slides, RowX, true);
    Arrow(TInterfaceManager::DownArrow).opacity = 1.0f;
    Arrow(TInterfaceManager::UpArrow).opacity = first > 0 ? 1.0f : 0.0f;
    scrolled = true;
  } else if (down && pickRow == PageRows - 1 && listed == PageQuery) {
    PlaySe(4);
    TItemManager::ItemList listing;
    // Starts at the old first entry, as in ItemListInput. Once TidyRows has dropped that faded
    // row, the new entry moves up into the row pickRow already names, so pickRow stays as it is.
    List(listing, first, PageQuery);
    ++first;
    BuildRows(listing, PageQuery);
    SlidePickScroll(Ui(), slides, RowX, false);
    Arrow(TInterfaceManager::UpArrow).opacity = 1.0f;
    Arrow(TInterfaceManager::DownArrow).opacity = Count(first) == PageQuery ? 1.0f : 0.0f;
    scrolled = true;
  }
  // LightRow would overwrite the alphas the slide has just set. The cursor and the detail panel
  // catch up on the first call after the slide, when the lit row shows another serial.
  if (scrolled) return;
  if (TMenuWindow* lit = LightRow(Ui(), pickRow, 1.0f, 0.3f)) {
    Ui().menuCursor.MoveTo(static_cast<int32_t>(lit->x), static_cast<int32_t>(lit->y));
    // This runs on idle frames too, so the panel is rebuilt only when the item under the cursor
    // has changed.
    if (lit->extra != selectedSerial) {
      selectedSerial = lit->extra;
      Ui().GetTextList(ShopDetailList)->clear();
      ShowItemDetail(ShopDetailList, selectedSerial, true, 0, false);
    }
  }
  // A held direction puts off confirm and cancel, so the question is asked about a row the cursor
  // has settled on.
  if (Keys().direction != 0 || rows == 0) return;
  if (ConfirmPressed(Keys())) {
    PlaySe(2);
    state = &TBuildUpMenu::HandOverQuestion;
  } else if (CancelPressed(Keys())) {
    PlaySe(3);
    state = &TBuildUpMenu::ItemPickClose;
  }
}

void TBuildUpMenu::ItemPickClose() {
  if (slides.Running()) {
    if (StepSlides()) state = &TBuildUpMenu::ItemListInput;
    return;
  }
  SlideRows(Ui(), slides, [](size_t, const TMenuWindow& w) {
    return TRowMove{w.x, w.y, w.alpha, w.x, w.y, 0.5f, 3, 0, 1};
  });
  for (size_t arrow : {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(arrow), 0.0f, 0.0f, 1.0f, 3, 0, 1));
  }
  Ui().GetTextList(ShopDetailList)->clear();
  // The panel was cleared and is drawn anew so that its lines can fade out. Serial 0 is skipped,
  // as the lookup behind the panel needs an item.
  if (selectedSerial != 0) ShowItemDetail(ShopDetailList, selectedSerial, false, 0, true);
  // Back to the strip, at the place ItemListOpen gave the cursor.
  Ui().menuCursor.MoveTo(302, 106);
}
