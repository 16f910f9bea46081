// Selling, second screen: the items of the chosen kind in the bag or in
// storage (the strip turns between 所持品 and 倉庫), or, from the 倉庫 row,
// storage one category at a time (the strip turns round the five
// categories). One list machine with two settings; each source or category
// keeps its own first index while the list is open.
#include <iterator>

#include "Input/FacilityKeys.h"
#include "Shop/ShopRows.h"
#include "Shop/TLabelStrip.h"
#include "Shop/TShopMenu.h"

namespace {

constexpr const char* SellList = "sell";
constexpr float RowX = 262.0f;
// Index of 倉庫 in the Sources table of the first selling screen; CloseSellList puts the cursor back
// on it, so the two must change together.
constexpr size_t StorageRow = 4;

constexpr TStripWord Categories[] = {
    {{"ア", "イ", "テ", "ム"}, 4}, {{"強", "　", "化"}, 3}, {{"武", "　", "器"}, 3}, {{"指", "　", "輪"}, 3}, {{"防", "　", "具"}, 3}};
// The categories' kind masks in ring order; kind 4, skills and magic are in none.
constexpr uint32_t CategoryMasks[] = {TItem::KindPlain, TItem::KindBuildup | TItem::KindHole, TItem::KindWeapon,
                                      TItem::KindRing, TItem::KindArmour};

constexpr TLabelStrip SourceStrip(SourceWords, 2, 346.0f);
constexpr TLabelStrip CategoryStrip(Categories, 5, 346.0f);

const TLabelStrip& StripOf(bool storage) { return storage ? CategoryStrip : SourceStrip; }

}  // namespace

// The result is a reference, so the scroll code moves the stored index itself. With
// storageListFlag set the argument is a category, and the modulo keeps it inside the array;
// otherwise 0 is the bag and anything else storage.
uint32_t& TShopMenu::FirstIndexOf(uint16_t sourceOrCategory) {
  if (storageListFlag) return categoryFirstIndices[sourceOrCategory % CategoryCount];
  return sourceOrCategory == 0 ? firstIndex : storageFirstIndex;
}

void TShopMenu::BuildSellRows(const TItemManager::ItemList& listing, size_t rows) {
  Ui().GetWindowList(ShopRowList)->clear();
  Ui().GetTextList(ShopRowList)->clear();
  size_t built = 0;
  for (const auto& [key, item] : listing) {
    if (built++ == rows) break;
    AddItemLine(ShopRowList, ShopRowList, *item, SellPrice);
  }
}

void TShopMenu::DropInSellRows(uint8_t where, uint32_t first, uint16_t delay) {
  TItemManager::ItemList listing;
  GetItemManager()->ListItems(listing, kindMask, where, first, PageQuery);
  DropInRows(Ui(), slides, listing, RowX, delay, [this](const TItem& item) { AddItemLine(ShopRowList, ShopRowList, item, SellPrice); });
  Arrow(TInterfaceManager::UpArrow).opacity = first > 0 ? 1.0f : 0.0f;
  // A full answer to the query is the sign that more entries follow below the page.
  Arrow(TInterfaceManager::DownArrow).opacity = listing.size() == PageQuery ? 1.0f : 0.0f;
}

// The first call, with nothing running, builds and queues the opening moves; later calls step
// them, and the last one resets the indices and hands over to the input state.
void TShopMenu::OpenSellList(bool storage) {
  TWindowList& frames = *Ui().GetWindowList(ShopStripList);
  if (frames.empty()) {
    frames.emplace_back("select1", "256x32", 256.0f, 96.0f, 0.0f, 0, Layer);
    frames.emplace_back("select2", "256x192", 256.0f, 128.0f, 0.0f, 0, Layer);
  }
  TTextList& strip = *Ui().GetTextList(ShopStripList);
  if (strip.empty()) StripOf(storage).Build(strip, 0);
  if (slides.Running()) {
    if (StepSlides()) {
      // The page on show was listed from index 0, so the stored indices start there too, and
      // cursorRow turns from a menu row into a strip position.
      firstIndex = 0;
      storageFirstIndex = 0;
      cursorRow = 0;
      if (storage) {
        for (uint32_t& first : categoryFirstIndices) first = 0;
        storageListFlag = 1;
        state = &TShopMenu::SellStorageListInput;
      } else {
        state = &TShopMenu::SellListInput;
      }
    }
    return;
  }
  slides.windowMoves.push_back(WindowMove().SetOffset(&frames.front(), -32.0f, 0.0f, 1.0f, 10, 0, 1));
  slides.windowMoves.push_back(WindowMove().SetOffset(&*std::next(frames.begin()), -32.0f, 0.0f, 1.0f, 10, 5, 1));
  StripOf(storage).SlideIn(strip, 0, slides);
  slides.markerMoves.push_back(
      MarkerMove().Set(&Arrow(TInterfaceManager::LeftArrow), 344.0f, 104.0f, 0.0f, 312.0f, 104.0f, 1.0f, 10, 0, 1));
  slides.markerMoves.push_back(
      MarkerMove().Set(&Arrow(TInterfaceManager::RightArrow), 408.0f, 104.0f, 0.0f, 376.0f, 104.0f, 1.0f, 10, 0, 1));
  Ui().menuCursor.MoveTo(334, 106);
  // The 倉庫 row left kindMask at 0; the first category's mask has to replace it before the rows are
  // listed. For the other rows the chosen mask stays.
  if (storage) kindMask = CategoryMasks[0];
  // The index is a plain 0, as storageListFlag is set only when the slides end and FirstIndexOf
  // would still pick the bag's index.
  DropInSellRows(storage ? TItemManager::ListStorage : TItemManager::ListBag, 0, 15);
  // DropInSellRows has just set this opacity; it is saved as the end value, since the move below
  // fades the arrow in from 0.
  const float down = Arrow(TInterfaceManager::DownArrow).opacity;
  slides.markerMoves.push_back(
      MarkerMove().Set(&Arrow(TInterfaceManager::UpArrow), 376.0f, 146.0f, 0.0f, 344.0f, 146.0f, 0.0f, 10, 5, 1));
  slides.markerMoves.push_back(
      MarkerMove().Set(&Arrow(TInterfaceManager::DownArrow), 376.0f, 290.0f, 0.0f, 344.0f, 290.0f, down, 10, 5, 1));
}

// cursorRow is the strip's position here and no row is picked; up and down move the page's first
// index. Turning and scrolling both queue slides, and input waits until they are done.
void TShopMenu::RunSellList(bool storage) {
  TTextList& strip = *Ui().GetTextList(ShopStripList);
  if (slides.Running()) {
    if (StepSlides()) {
      strip.remove_if([](const TMenuText& glyph) { return glyph.alpha <= 0.0f; });
      RemoveFadedWindows(*Ui().GetWindowList(ShopRowList), Ui().GetTextList(ShopRowList));
    }
    return;
  }
  const uint16_t start = cursorRow;
  const TLabelStrip& turns = StripOf(storage);
  if (FacilityFreshPress(Keys(), ButtonLeft) || FacilityFreshPress(Keys(), ButtonRight)) {
    PlaySe(4);
    cursorRow = static_cast<uint16_t>(turns.Turn(strip, start, DirectionPressed(Keys(), ButtonLeft) ? -1 : 1, slides));
    if (storage) kindMask = CategoryMasks[cursorRow];
  }
  const bool pressed = ConfirmPressed(Keys()) || CancelPressed(Keys());
  uint32_t& first = FirstIndexOf(cursorRow);
  const uint8_t where = WhereOf(cursorRow);
  TItemManager& items = *GetItemManager();
  if (!pressed && FacilityMoves(Keys(), ButtonUp)) {
    if (first > 0) {
      PlaySe(4);
      // Stepping back before listing puts the entering entry on top of the built rows.
      --first;
      TItemManager::ItemList listing;
      items.ListItems(listing, kindMask, where, first, PageQuery);
      BuildSellRows(listing, PageQuery);
      SlideBrowseScroll(Ui(), slides, RowX, true);
      Arrow(TInterfaceManager::UpArrow).opacity = first > 0 ? 1.0f : 0.0f;
      Arrow(TInterfaceManager::DownArrow).opacity = 1.0f;
    }
  } else if (!pressed && FacilityMoves(Keys(), ButtonDown) && CountListed(kindMask, where, first, PageQuery) > PageRows) {
    PlaySe(4);
    TItemManager::ItemList listing;
    // Listed from the old index, so the entry that leaves at the top is still built for the slide:
    // with first at 3 the rows begin at entry 3, and the page comes to rest on entry 4.
    items.ListItems(listing, kindMask, where, first, PageQuery);
    ++first;
    BuildSellRows(listing, PageQuery);
    SlideBrowseScroll(Ui(), slides, RowX, false);
    Arrow(TInterfaceManager::UpArrow).opacity = 1.0f;
    Arrow(TInterfaceManager::DownArrow).opacity = CountListed(kindMask, where, first, PageQuery) > PageRows ? 1.0f : 0.0f;
  }
  if (FacilityConfirms(Keys())) {
    // On an empty list confirm does nothing, as there is no item to open.
    if (!Ui().GetWindowList(ShopRowList)->empty()) {
      PlaySe(2);
      state = &TShopMenu::SellItemOpen;
    }
  } else if (FacilityCancels(Keys())) {
    PlaySe(3);
    state = storage ? &TShopMenu::SellStorageListClose : &TShopMenu::SellListClose;
  }
  if (cursorRow == start) return;
  // The old page rolls up from the bottom; the new one unrolls after it.
  const auto n = static_cast<uint16_t>(Ui().GetTextList(ShopRowList)->size());
  RollOutRows(Ui(), slides, false);
  DropInSellRows(WhereOf(cursorRow), FirstIndexOf(cursorRow), n);
}

void TShopMenu::CloseSellList(bool storage) {
  if (slides.Running()) {
    if (StepSlides()) {
      for (const char* list : {ShopStripList, ShopRowList}) {
        Ui().GetWindowList(list)->clear();
        Ui().GetTextList(list)->clear();
      }
      state = &TShopMenu::SellMenuInput;
      storageListFlag = 0;
    }
    return;
  }
  SlideStripListOut(224.0f);
  // By now kindMask holds a category's mask, which the 倉庫 row with its 0 does not match, so the
  // row is set by number. Its resting place is x 64 - 32 = 32 and y 96 + 32 * 4 = 224.
  if (storage) {
    cursorRow = StorageRow;
    Ui().menuCursor.MoveTo(32, 224);
    return;
  }
  // cursorRow held a strip position, so the menu row is found again by the mask that SellMenuOpen
  // stored in extra.
  uint16_t row = 0;
  for (const TMenuWindow& window : *Ui().GetWindowList(SellList)) {
    if (window.extra == kindMask) {
      cursorRow = row;
      Ui().menuCursor.MoveTo(static_cast<int32_t>(window.x), static_cast<int32_t>(window.y));
      break;
    }
    ++row;
  }
}

void TShopMenu::SellListOpen() { OpenSellList(false); }
void TShopMenu::SellListInput() { RunSellList(false); }
void TShopMenu::SellListClose() { CloseSellList(false); }
void TShopMenu::SellStorageListOpen() { OpenSellList(true); }
void TShopMenu::SellStorageListInput() { RunSellList(true); }
void TShopMenu::SellStorageListClose() { CloseSellList(true); }
