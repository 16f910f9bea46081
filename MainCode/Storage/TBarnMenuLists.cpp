// The frame of the two lists: the bag ("所持品") on the left and the storage
// ("倉　庫") on the right come in as the categories leave, left and right
// choose a side, decide enters its list and cancel goes back to the
// categories.
#include "Input/TButtonTracker.h"
#include "Storage/BarnSubTypes.h"
#include "Storage/TBarnMenu.h"

namespace {

// The bag list's and the storage list's places of markers 0 to 3 (page
// arrows, then scroll arrows).
constexpr float BagMarkers[4][2] = {{64, 392}, {560, 392}, {152, 146}, {152, 290}};

}  // namespace

// Also the list name that rows are filed under, so the slides, the fades and CloseLists' clearing
// have to use these same two names.
const char* TBarnMenu::RowList(uint16_t listSide) const { return listSide == BagSide ? "bugitem" : "barnitem"; }

float TBarnMenu::RowX(uint16_t listSide) const { return listSide == BagSide ? 64.0f : 384.0f; }

// The bag has one scroll position, while the storage keeps one for each sub-type, so stepping away
// from a page and back finds it where it was. The result is a reference, and for the storage side
// it follows the current subType, so fetch it again after subType changes.
uint32_t& TBarnMenu::Scroll(uint16_t listSide) { return listSide == BagSide ? bagScroll : storageScroll[subType]; }

// Only the storage side is filtered by sub-type; the bag shows the whole category at once. For
// storage, the "barnselect" label must already exist, because GetSubTypeValue reads the value from
// it.
void TBarnMenu::CollectSide(Page& out, uint16_t listSide, uint32_t skip, uint16_t take) {
  CollectPage(out, categoryKind, listSide, skip, take, listSide == StorageSide, GetSubTypeValue());
}

// Runs once a frame as the current state. The frame that finds IsIdleFrame true queues the slides
// and the first rows; later frames step them, and the one in which StepSlides reports the end
// resets the lists and hands over to SelectSide. Each window and text is made only if its list is
// empty, so repeated calls add no second copy.
void TBarnMenu::OpenLists() {
  const bool rings = categoryKind == RingCategory;
  if (Windows("bug").empty()) {
    Windows("bug").emplace_back("select1", "128x32", 64.0f, 96.0f, 0.0f, 0, SpriteMode);
    Windows("bug").emplace_back("select2", "256x192", 64.0f, 128.0f, 0.0f, 0, SpriteMode);
  }
  if (Texts("bug").empty()) Texts("bug").emplace_back("所持品", 64.0f, 96.0f, 0.0f, 128.0f, 32.0f, 0);
  if (Windows("barn").empty()) {
    Windows("barn").emplace_back("select1", "128x32", 384.0f, 96.0f, 0.0f, 0, SpriteMode);
    // Rings have no sub-types, so this header window is left out and the list frame moves up from
    // index 2 to index 1. That is why the other steps touch index 1 in both cases but index 2 only
    // when the category is not rings.
    if (!rings) Windows("barn").emplace_back("select2", "128x32", 512.0f, 96.0f, 0.0f, 0, SpriteMode);
    Windows("barn").emplace_back("select3", "256x192", 384.0f, 128.0f, 0.0f, 0, SpriteMode);
  }
  if (Texts("barn").empty()) Texts("barn").emplace_back("倉　庫", 384.0f, 96.0f, 0.0f, 128.0f, 32.0f, 0);
  if (!rings && Texts("barnselect").empty()) {
    const TBarnSubType& first = BarnSubTypes(categoryKind).front();
    // The label carries the sub-type's value as its tag. It has to be in place before the
    // CollectSide call below, which filters the storage rows by it.
    Texts("barnselect").emplace_back(first.label, 512.0f, 96.0f, 0.0f, 128.0f, 32.0f, first.value);
  }
  interfaceManager->menuCursor.MoveTo(32, 96);
  if (!IsIdleFrame()) {
    if (StepSlides()) {
      cursor = 0;
      side = BagSide;
      subType = 0;
      bagScroll = 0;
      // Each sub-type's scroll is cleared, not just the current one, since the positions belonged
      // to the category shown before.
      for (uint32_t& scroll : storageScroll) scroll = 0;
      detailPage = 0;
      state = &TBarnMenu::SelectSide;
    }
    return;
  }
  // The delays of 0, 3, 6 and 9 make the four category entries leave one after the other. The bag
  // follows from 14 and the storage from 24.
  for (size_t i = 0; i < 4; ++i) SlideEntryBy("lootbarn", i, -32.0f, 0.0f, 0.0f, 10, static_cast<uint16_t>(3 * i));
  SlideEntryBy("bug", 0, -32.0f, 0.0f, 1.0f, 10, 14);
  SlideBy(*WindowAt("bug", 1), -32.0f, 0.0f, 0.5f, 10, 19);
  SlideEntryBy("barn", 0, -32.0f, 0.0f, 0.5f, 10, 24);
  SlideBy(*WindowAt("barn", 1), -32.0f, 0.0f, 0.5f, 10, 29);
  if (!rings) {
    SlideBy(*WindowAt("barn", 2), -32.0f, 0.0f, 0.5f, 10, 29);
    SlideBy(Texts("barnselect").back(), -32.0f, 0.0f, 0.5f, 10, 29);
  }
  // Both arrows travel 32 to the left with the rest. The right arrow ends lit and the left one
  // dark because the bag side is chosen first.
  SlideFrom(Marker(TInterfaceManager::RightArrow), 198, 104, 0, 166, 104, 1, 10, 14);
  SlideFrom(Marker(TInterfaceManager::LeftArrow), 358, 104, 0, 326, 104, 0, 10, 0);
  for (uint16_t listSide : {BagSide, StorageSide}) {
    CollectSide(page, listSide, 0, PageRows);
    const float x = RowX(listSide);
    // The storage rows start ten steps after the bag rows: row 0 of the bag has delay 29 and row 0
    // of the storage 39, and each further row waits one more.
    const uint16_t firstDelay = listSide == BagSide ? 29 : 39;
    for (size_t i = 0; i < page.size(); ++i) {
      const float y = 162.0f + 16.0f * static_cast<float>(i);
      // The first row fades in where it stands and the others drop from one row above. Row 2, for
      // example, ends at 162 + 32 = 194 and starts at 178.
      const float y0 = i == 0 ? y : y - 16.0f;
      AddSlidingRow(RowList(listSide), page[i], x, y0, 0.0f, x, y, 0.3f, 3, static_cast<uint16_t>(firstDelay + i));
    }
  }
}

// Chooses between the two sides without entering either. Moving swaps the lit arrow, so the arrow
// shown points at the side that can still be reached.
void TBarnMenu::SelectSide() {
  if (side == BagSide && SidewaysPasses(ButtonRight)) {
    PlaySe(4);
    side = StorageSide;
    interfaceManager->menuCursor.MoveTo(352, 96);
    Marker(TInterfaceManager::LeftArrow).opacity = 1.0f;
    Marker(TInterfaceManager::RightArrow).opacity = 0.0f;
  } else if (side == StorageSide && SidewaysPasses(ButtonLeft)) {
    PlaySe(4);
    side = BagSide;
    interfaceManager->menuCursor.MoveTo(32, 96);
    Marker(TInterfaceManager::LeftArrow).opacity = 0.0f;
    Marker(TInterfaceManager::RightArrow).opacity = 1.0f;
  }
  if (CancelPasses()) {
    PlaySe(3);
    state = &TBarnMenu::CloseLists;
  } else if (DecidePasses()) {
    PlaySe(2);
    // For the bag, and for rings, an empty list is not entered. The storage of the other
    // categories is entered even when its page is empty, because another sub-type may hold items
    // and can be reached only from inside the list.
    if (side == BagSide || categoryKind == RingCategory) {
      CollectSide(page, side, 0, PageRows);
      if (!page.empty()) state = side == BagSide ? &TBarnMenu::EnterBagList : &TBarnMenu::EnterStorageList;
    } else {
      state = &TBarnMenu::EnterStorageList;
    }
  }
  const struct {
    const char* list;
    bool active;
  } headers[] = {{"bug", side == BagSide}, {"barn", side == StorageSide}};
  for (const auto& [list, active] : headers) {
    TMenuWindow* header = WindowAt(list, 0);
    if (header == nullptr) continue;
    const float before = header->alpha;
    StepHighlight(header->alpha, active);
    // The title takes over its header's alpha, and only in frames where that alpha changed, so the
    // two fade as one.
    if (TMenuText* title = TextAt(list, 0); title != nullptr && header->alpha != before) title->alpha = header->alpha;
  }
}

// The way back from OpenLists: the idle frame queues everything to move 32 to the right and fade
// while the categories return, and the following frames step the slides until SelectCategory can
// take over.
void TBarnMenu::CloseLists() {
  const bool rings = categoryKind == RingCategory;
  if (IsIdleFrame()) {
    SlideListBy("barnitem", 32.0f, 0.0f, 0.0f, 10, 0);
    SlideEntryBy("barn", 0, 32.0f, 0.0f, 0.0f, 10, 5);
    SlideBy(*WindowAt("barn", 1), 32.0f, 0.0f, 0.0f, 10, 0);
    if (!rings) {
      SlideListBy("barnselect", 32.0f, 0.0f, 0.0f, 10, 0);
      SlideBy(*WindowAt("barn", 2), 32.0f, 0.0f, 0.0f, 10, 0);
    }
    SlideEntryBy("bug", 0, 32.0f, 0.0f, 0.0f, 10, 15);
    SlideBy(*WindowAt("bug", 1), 32.0f, 0.0f, 0.0f, 10, 10);
    SlideListBy("bugitem", 32.0f, 0.0f, 0.0f, 10, 10);
    SlideBy(Marker(TInterfaceManager::RightArrow), 32.0f, 0.0f, 0.0f, 10, 15);
    SlideBy(Marker(TInterfaceManager::LeftArrow), 32.0f, 0.0f, 0.0f, 10, 5);
    // The cursor is worked out again from the category, as the lists used it for their rows. Rings
    // give 1, so the menu cursor goes to y = 96 + 32 * 1 = 128 and only that entry returns at full
    // alpha.
    cursor = categoryKind == WeaponCategory ? 0 : categoryKind == RingCategory ? 1 : categoryKind == ArmourCategory ? 2 : 3;
    interfaceManager->menuCursor.MoveTo(32, 96 + 32 * cursor);
    for (size_t i = 0; i < 4; ++i) {
      SlideEntryBy("lootbarn", i, 32.0f, 0.0f, i == cursor ? 1.0f : 0.5f, 10, static_cast<uint16_t>(20 + 3 * i));
    }
    return;
  }
  if (!StepSlides()) return;
  state = &TBarnMenu::SelectCategory;
  side = BagSide;
  // The lists must be emptied here, because OpenLists builds only into empty ones. Otherwise a
  // change between rings and another category would keep the wrong number of storage windows.
  for (const char* list : {"barn", "barnitem", "bug", "bugitem"}) {
    Windows(list).clear();
    Texts(list).clear();
  }
  Texts("barnselect").clear();
}

// Lights the bag side, dims the storage to 0.5 and shows the first visible row's detail, then
// passes to BagList when the slides end. The scroll position is kept from the last visit, while
// the cursor goes back to the top row.
void TBarnMenu::EnterBagList() {
  const bool rings = categoryKind == RingCategory;
  if (!IsIdleFrame()) {
    if (StepSlides()) {
      cursor = 0;
      state = &TBarnMenu::BagList;
    }
    return;
  }
  SlideEntryBy("bug", 0, 0.0f, 0.0f, 1.0f, 3, 0);
  SlideBy(*WindowAt("bug", 1), 0.0f, 0.0f, 1.0f, 3, 0);
  SlideEntryBy("barn", 0, 0.0f, 0.0f, 0.5f, 3, 0);
  SlideBy(*WindowAt("barn", 1), 0.0f, 0.0f, 0.5f, 3, 0);
  if (!rings) {
    SlideBy(*WindowAt("barn", 2), 0.0f, 0.0f, 0.5f, 3, 0);
    SlideListBy("barnselect", 0.0f, 0.0f, 0.5f, 3, 0);
  }
  // One row more than fits is collected, so a page larger than PageRows means there is something
  // below and the down arrow is lit.
  CollectSide(page, BagSide, bagScroll, PageRows + 1);
  const bool equipment = IsEquipmentCategory();
  // The detail pages run from 0 to 2: the left arrow is dark on page 0 and the right one on page
  // 2. Categories that are not equipment show neither.
  const bool lit[4] = {equipment && detailPage > 0, equipment && detailPage < 2, bagScroll > 0, page.size() > PageRows};
  for (size_t m = 0; m < 4; ++m) {
    // Start and end place are the same, so the marker jumps to its place in the list and only its
    // opacity is animated.
    SlideFrom(Marker(m), BagMarkers[m][0], BagMarkers[m][1], 0, BagMarkers[m][0], BagMarkers[m][1], lit[m] ? 1 : 0, 3, 0);
  }
  TWindowList& rows = Windows("bugitem");
  if (!rows.empty()) {
    // A row's extra field holds its item's serial, which is how the selection is read back from
    // the windows.
    selectedSerial = rows.front().extra;
    interfaceManager->menuCursor.MoveTo(64, 162);
    Texts("exp").clear();
    AddItemDetail("exp", selectedSerial, detailPage, 0, true, 0, true);
  }
  LightFirstRow("bugitem");
}

// Returns to SelectSide with the bag header still lit. The rows stay and are only dimmed to 0.3,
// so entering again needs no rebuilding.
void TBarnMenu::LeaveBagList() {
  if (!IsIdleFrame()) {
    if (StepSlides()) state = &TBarnMenu::SelectSide;
    return;
  }
  SlideEntryBy("bug", 0, 0.0f, 0.0f, 1.0f, 3, 0);
  SlideBy(*WindowAt("bug", 1), 0.0f, 0.0f, 0.5f, 3, 0);
  SlideBy(Marker(TInterfaceManager::UpArrow), 0.0f, 0.0f, 0.0f, 3, 0);
  SlideBy(Marker(TInterfaceManager::DownArrow), 0.0f, 0.0f, 0.0f, 3, 0);
  // The two page arrows serve as side arrows in SelectSide, so they are put back at the header
  // places, with the right one lit for the way to the storage.
  SlideFrom(Marker(TInterfaceManager::LeftArrow), 326, 104, 0, 326, 104, 0, 3, 0);
  SlideFrom(Marker(TInterfaceManager::RightArrow), 166, 104, 0, 166, 104, 1, 3, 0);
  interfaceManager->menuCursor.MoveTo(32, 96);
  Texts("exp").clear();
  // The detail lines are cleared and made again with fadeIn false, so that the same text fades out
  // instead of vanishing.
  AddItemDetail("exp", selectedSerial, detailPage, 0, false, 0, true);
  SlideListBy("bugitem", 0.0f, 0.0f, 0.3f, 3, 0);
}
