// The storage list: the stored items of the category page by page of its
// sub-type (left and right step the page), taken back into the bag with
// decide, the socket view with the third button.
#include "Input/MenuInput.h"
#include "Input/TButtonTracker.h"
#include "Storage/BarnSubTypes.h"
#include "Storage/TBarnMenu.h"

namespace {

// The storage list's places of markers 0 to 3, 5 and 6.
constexpr struct {
  size_t marker;
  float x, y;
} StorageMarkers[] = {{TInterfaceManager::LeftArrow, 64, 392},       {TInterfaceManager::RightArrow, 560, 392},
                      {TInterfaceManager::UpArrow, 474, 146},        {TInterfaceManager::DownArrow, 474, 290},
                      {TInterfaceManager::SecondLeftArrow, 326, 218}, {TInterfaceManager::SecondRightArrow, 614, 218}};

}  // namespace

// The counterpart of EnterBagList for the right side. It can be entered with an empty page, and
// the scroll used is the one kept for the current sub-type.
void TBarnMenu::EnterStorageList() {
  const bool rings = categoryKind == RingCategory;
  if (!IsIdleFrame()) {
    if (StepSlides()) {
      cursor = 0;
      state = &TBarnMenu::StorageList;
    }
    return;
  }
  SlideEntryBy("bug", 0, 0.0f, 0.0f, 0.5f, 3, 0);
  SlideBy(*WindowAt("bug", 1), 0.0f, 0.0f, 0.5f, 3, 0);
  SlideEntryBy("barn", 0, 0.0f, 0.0f, 1.0f, 3, 0);
  SlideBy(*WindowAt("barn", 1), 0.0f, 0.0f, 1.0f, 3, 0);
  if (!rings) {
    SlideBy(*WindowAt("barn", 2), 0.0f, 0.0f, 1.0f, 3, 0);
    SlideListBy("barnselect", 0.0f, 0.0f, 1.0f, 3, 0);
  }
  CollectSide(page, StorageSide, Scroll(StorageSide), PageRows + 1);
  const bool equipment = IsEquipmentCategory();
  for (const auto& place : StorageMarkers) {
    // This start value holds for the two sub-type markers alone; each of the other four is
    // overwritten by its own test below.
    bool lit = !rings;  // markers 5 and 6: left and right step the sub-type
    if (place.marker == TInterfaceManager::LeftArrow) lit = equipment && detailPage > 0;
    if (place.marker == TInterfaceManager::RightArrow) lit = equipment && detailPage < 2;
    if (place.marker == TInterfaceManager::UpArrow) lit = Scroll(StorageSide) > 0;
    if (place.marker == TInterfaceManager::DownArrow) lit = page.size() > PageRows;
    SlideFrom(Marker(place.marker), place.x, place.y, 0, place.x, place.y, lit ? 1 : 0, 3, 0);
  }
  TWindowList& rows = Windows("barnitem");
  Texts("exp").clear();
  if (!rows.empty()) {
    selectedSerial = rows.front().extra;
    interfaceManager->menuCursor.MoveTo(384, 162);
    AddItemDetail("exp", selectedSerial, detailPage, 0, true, 0, true);
  } else {
    // With no rows the selection becomes 0, so later AddItemDetail calls add nothing, and the menu
    // cursor waits at the sub-type header, where left and right still work.
    selectedSerial = 0;
    interfaceManager->menuCursor.MoveTo(480, 96);
  }
  LightFirstRow("barnitem");
}

// While slides run no input is taken. Otherwise the page is collected again, and the cursor, the
// detail pages, the sub-type and the buttons are handled in that order.
void TBarnMenu::StorageList() {
  if (!IsIdleFrame()) {
    if (!StepSlides()) return;
    RemoveFadedRows(StorageSide);
    RemoveFadedRows(BagSide);
    // Once the slides are over, the label that ChangeSubType faded out is dropped. That leaves the
    // current one alone, so the next change finds it at the front.
    Texts("barnselect").remove_if([](const TMenuText& label) { return label.alpha <= 0.0f; });
    return;
  }
  CollectSide(page, StorageSide, Scroll(StorageSide), PageRows + 1);
  bool scrolled = false;
  if (!page.empty()) {
    // A scroll moves the rows itself, so the usual highlighting is left out in that frame, and the
    // test further down keeps the buttons from acting as well.
    scrolled = MoveListCursor(StorageSide);
    TurnDetailPages();
    if (!scrolled) HighlightRows(StorageSide);
  }
  if (categoryKind != RingCategory) {
    if (SidewaysPasses(ButtonRight)) {
      ChangeSubType(true);
    } else if (SidewaysPasses(ButtonLeft)) {
      ChangeSubType(false);
    }
  }
  // Buttons wait until nothing moves and no direction is held. Slides queued in this very frame,
  // such as ChangeSubType's, also count, so decide cannot act on rows that are on their way out.
  if (scrolled || slides.Running() || Tracker().direction != 0) return;
  const bool rows = !Windows("barnitem").empty();
  // Taking an item out needs room for the category as well as a row; without either, decide moves
  // nothing.
  if (DecidePasses() && itemManager->HasRoom(categoryKind) && rows) {
    MoveSelectedOut(StorageSide);
  } else if (CancelPasses()) {
    PlaySe(3);
    state = &TBarnMenu::LeaveStorageList;
  } else if (MenuButtonPressed(Tracker()) && rows) {
    PlaySe(2);
    state = &TBarnMenu::EnterSocketView;
  }
}

// Steps to the next or previous sub-type, going round at the ends, and swaps label, rows, markers
// and detail in one go. A category without sub-types is left as it is.
void TBarnMenu::ChangeSubType(bool right) {
  const std::span<const TBarnSubType> pages = BarnSubTypes(categoryKind);
  if (pages.empty()) return;
  PlaySe(4);
  const auto count = static_cast<uint16_t>(pages.size());
  // Adding count - 1 before the remainder keeps the step to the left from going below zero: with 4
  // pages, left from 0 gives 3 % 4 = 3, and right from 3 gives 4 % 4 = 0.
  subType = static_cast<uint16_t>(right ? (subType + 1) % count : (subType + count - 1) % count);
  const TBarnSubType& next = pages[subType];
  TTextList& labels = Texts("barnselect");
  // Right moves things to the left. The new label then starts at 480 + 12 = 492 and ends at 480,
  // while the old one fades out over the same distance.
  const float dx = right ? -12.0f : 12.0f;
  if (!labels.empty()) SlideBy(labels.front(), dx, 0.0f, 0.0f, 5, 0);
  // The new label must be added before CollectSide is called, as the filter reads the value of the
  // last label. The old one stays at the front until its fade is over.
  labels.emplace_back(next.label, 480.0f - dx, 96.0f, 0.0f, 128.0f, 32.0f, next.value);
  SlideBy(labels.back(), dx, 0.0f, 1.0f, 5, 3);
  // This has to come before the new rows are added, or they would be sent out together with the
  // old ones. The new rows travel the same 24 to reach 384.
  SlideListBy("barnitem", 2.0f * dx, 0.0f, 0.0f, 5, 0);
  cursor = 0;
  CollectSide(page, StorageSide, Scroll(StorageSide), PageRows + 1);
  // The page may hold PageRows + 1 items; the extra one only decides the down arrow and gets no
  // row.
  for (size_t i = 0; i < page.size() && i < PageRows; ++i) {
    const float y = 162.0f + 16.0f * static_cast<float>(i);
    AddSlidingRow("barnitem", page[i], 384.0f - 2.0f * dx, y, 0.0f, 384.0f, y, i == 0 ? 1.0f : 0.3f, 5, 3);
  }
  Marker(TInterfaceManager::UpArrow).opacity = Scroll(StorageSide) > 0 ? 1.0f : 0.0f;
  Marker(TInterfaceManager::DownArrow).opacity = page.size() > PageRows ? 1.0f : 0.0f;
  Texts("exp").clear();
  if (page.empty()) {
    selectedSerial = 0;
    interfaceManager->menuCursor.MoveTo(480, 96);
    return;
  }
  interfaceManager->menuCursor.MoveTo(384, 162);
  selectedSerial = page.front()->serial;
  AddItemDetail("exp", selectedSerial, detailPage, 0, true, 0, false);
}

// Dims the list and returns to SelectSide. The storage header stays at full alpha and the left
// arrow is lit, because the storage remains the chosen side.
void TBarnMenu::LeaveStorageList() {
  const bool rings = categoryKind == RingCategory;
  if (!IsIdleFrame()) {
    if (StepSlides()) state = &TBarnMenu::SelectSide;
    return;
  }
  SlideEntryBy("barn", 0, 0.0f, 0.0f, 1.0f, 3, 0);
  SlideBy(*WindowAt("barn", 1), 0.0f, 0.0f, 0.5f, 3, 0);
  if (!rings) {
    SlideBy(*WindowAt("barn", 2), 0.0f, 0.0f, 0.5f, 3, 0);
    SlideListBy("barnselect", 0.0f, 0.0f, 0.5f, 3, 0);
  }
  for (size_t marker : {TInterfaceManager::UpArrow, TInterfaceManager::DownArrow, TInterfaceManager::SecondLeftArrow,
                        TInterfaceManager::SecondRightArrow}) {
    SlideBy(Marker(marker), 0.0f, 0.0f, 0.0f, 3, 0);
  }
  SlideFrom(Marker(TInterfaceManager::LeftArrow), 326, 104, 0, 326, 104, 1, 3, 0);
  SlideFrom(Marker(TInterfaceManager::RightArrow), 166, 104, 0, 166, 104, 0, 3, 0);
  interfaceManager->menuCursor.MoveTo(352, 96);
  Texts("exp").clear();
  // If the page was empty, selectedSerial is 0 and there is nothing to fade out.
  AddItemDetail("exp", selectedSerial, detailPage, 0, false, 0, true);
  SlideListBy("barnitem", 0.0f, 0.0f, 0.3f, 3, 0);
}
