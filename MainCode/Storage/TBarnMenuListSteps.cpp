// The steps the bag list and the storage list share: the cursor and its
// scroll, the detail pages, the row highlight, an item moved to the other
// side with its row drifting away, and the other side's rows following.
#include "Input/MenuInput.h"
#include "Input/TButtonTracker.h"
#include "Storage/TBarnMenu.h"

namespace {

// The pair of a row: its window and its text line at one index.
template <class Visit>
void ForEachRow(TWindowList& windows, TTextList& texts, Visit visit) {
  // Stops at the shorter list, so an element without its partner is not visited.
  auto text = texts.begin();
  size_t i = 0;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text, ++i) {
    visit(*window, *text, i);
  }
}

}  // namespace

void TBarnMenu::ShowPageMarkers() {
  Marker(TInterfaceManager::LeftArrow).opacity = detailPage > 0 ? 1.0f : 0.0f;
  Marker(TInterfaceManager::RightArrow).opacity = detailPage < 2 ? 1.0f : 0.0f;
}

// Needs `page` collected this frame from the current scroll with PageRows + 1 items, as its size
// decides whether the list can scroll down. On true the caller must leave out HighlightRows, which
// would overwrite the opacities of the rows now sliding.
bool TBarnMenu::MoveListCursor(uint16_t listSide) {
  const size_t rows = Texts(RowList(listSide)).size();
  const bool down = VerticalPasses(ButtonDown), up = VerticalPasses(ButtonUp);
  if (down && cursor + 1u < rows) {
    PlaySe(4);
    ++cursor;
  } else if (up && cursor > 0) {
    PlaySe(4);
    --cursor;
  } else if (up && cursor == 0 && Scroll(listSide) > 0) {
    ScrollUp(listSide);
    return true;
  } else if (down && cursor == PageRows - 1 && page.size() > PageRows) {
    ScrollDown(listSide);
    return true;
  }
  return false;
}

void TBarnMenu::ScrollUp(uint16_t listSide) {
  PlaySe(4);
  uint32_t& scroll = Scroll(listSide);
  --scroll;
  // Collected after the step back, so the new page starts with the row that comes in at the top.
  CollectSide(page, listSide, scroll, PageRows + 1);
  const char* list = RowList(listSide);
  Windows(list).clear();
  Texts(list).clear();
  const float x = RowX(listSide);
  for (size_t i = 0; i < page.size(); ++i) {
    const float y = 162.0f + 16.0f * static_cast<float>(i);
    // The incoming row 0 lights up while row 1, lit until now, dims; row 8 fades to 0 below the
    // last slot and is removed when the slides end. The cursor stays on 0.
    const float from = i == 0 ? 0.0f : i == 1 ? 1.0f : 0.3f;
    const float to = i == 0 ? 1.0f : i == PageRows ? 0.0f : 0.3f;
    AddSlidingRow(list, page[i], x, y - 16.0f, from, x, y, to, 3, 0, 0);
  }
  Marker(TInterfaceManager::DownArrow).opacity = 1.0f;
  Marker(TInterfaceManager::UpArrow).opacity = scroll > 0 ? 1.0f : 0.0f;
}

void TBarnMenu::ScrollDown(uint16_t listSide) {
  PlaySe(4);
  uint32_t& scroll = Scroll(listSide);
  ++scroll;
  // `page` still holds the nine rows from the old scroll, and they are the ones drawn below; it is
  // collected again only at the end.
  const char* list = RowList(listSide);
  Windows(list).clear();
  Texts(list).clear();
  const float x = RowX(listSide);
  for (size_t i = 0; i < page.size(); ++i) {
    const float y = 162.0f + 16.0f * static_cast<float>(i);
    // Row 7 hands its light to row 8, which rises from y 290 to 274, the last slot. Row 0 fades
    // out above the list, so the cursor can stay on 7.
    const float from = i == PageRows - 1 ? 1.0f : i == PageRows ? 0.0f : 0.3f;
    const float to = i == 0 ? 0.0f : i == PageRows ? 1.0f : 0.3f;
    AddSlidingRow(list, page[i], x, y, from, x, y - 16.0f, to, 3, 0, 0);
  }
  Marker(TInterfaceManager::UpArrow).opacity = 1.0f;
  CollectSide(page, listSide, scroll, PageRows + 1);
  Marker(TInterfaceManager::DownArrow).opacity = page.size() > PageRows ? 1.0f : 0.0f;
}

void TBarnMenu::TurnDetailPages() {
  if (!IsEquipmentCategory()) return;
  const TButtonTracker& tracker = Tracker();
  // A page turns only while confirm, cancel and the directions are all untouched.
  const bool free = !ConfirmPressed(tracker) && !CancelPressed(tracker) && tracker.direction == 0;
  const uint16_t before = detailPage;
  if (free && (tracker.extraBits & TrackerPairFirstDown) != 0 && detailPage > 0) {
    PlaySe(4);
    --detailPage;
  }
  if (free && (tracker.extraBits & TrackerPairSecondDown) != 0 && detailPage < 2) {
    PlaySe(4);
    ++detailPage;
  }
  // Also catches both buttons in one frame on page 1, which step down and up again.
  if (detailPage == before) return;
  // The old page leaves towards the side the new one does not come from.
  const bool lower = detailPage < before;
  Texts("exp").clear();
  AddItemDetail("exp", selectedSerial, before, lower ? 2 : 1, false, 0, true);
  AddItemDetail("exp", selectedSerial, detailPage, lower ? 1 : 2, true, 3, true);
  ShowPageMarkers();
}

void TBarnMenu::HighlightRows(uint16_t listSide) {
  const char* list = RowList(listSide);
  ForEachRow(Windows(list), Texts(list), [&](TMenuWindow& window, TMenuText& text, size_t i) {
    const bool lit = i == cursor;
    window.alpha = text.alpha = lit ? 1.0f : 0.3f;
    if (!lit) return;
    interfaceManager->menuCursor.MoveTo(static_cast<int32_t>(window.x), static_cast<int32_t>(window.y));
    // The window's `extra` is read as the item's serial. Leaving here while it is unchanged keeps
    // the detail lines from being rebuilt on every idle frame.
    if (window.extra == selectedSerial) return;
    selectedSerial = window.extra;
    Texts("exp").clear();
    AddItemDetail("exp", selectedSerial, detailPage, 0, true, 0, false);
  });
}

// Works in a fixed order: the rows are rebuilt from the listing that still has the item, then the
// item is moved, then the listing is collected again for the markers, the cursor and the detail
// panel. The other side follows last, when the item is already in it.
void TBarnMenu::MoveSelectedOut(uint16_t listSide) {
  PlaySe(2);
  uint32_t& scroll = Scroll(listSide);
  CollectSide(movedPage, listSide, scroll, PageRows + 1);
  // Exactly eight items left from here means nothing waits below to fill the gap, so a row from
  // above must. With 20 items and scroll 12, the scroll becomes 11 and nine rows are collected.
  const bool stepBack = movedPage.size() == PageRows && scroll > 0;
  if (stepBack) {
    --scroll;
    CollectSide(movedPage, listSide, scroll, PageRows + 1);
  }
  const char* list = RowList(listSide);
  Windows(list).clear();
  Texts(list).clear();
  const float x = RowX(listSide);
  // After the step back each row has moved one index on, the selected one included.
  const size_t moved = stepBack ? cursor + 1u : cursor;
  for (size_t i = 0; i < movedPage.size(); ++i) {
    // Starting at 146 puts the extra row above the list and keeps the others where they were:
    // index 1 is at 162.
    const float y = (stepBack ? 146.0f : 162.0f) + 16.0f * static_cast<float>(i);
    if (i == moved) {
      // Drifts 24 pixels out and fades, gone before the others close up.
      AddSlidingRow(list, movedPage[i], x, y, 1.0f, x - 24.0f, y, -0.5f, 15, 0);
      continue;
    }
    // After a step back the rows above move down into the gap; otherwise
    // those below move up, the look-ahead row coming into the last slot.
    const bool moves = stepBack ? i < moved : i > moved;
    // Only the row entering from outside the eight slots starts transparent.
    const float from = moves && i == (stepBack ? 0 : PageRows) ? 0.0f : 0.3f;
    const float toY = !moves ? y : stepBack ? y + 16.0f : y - 16.0f;
    AddSlidingRow(list, movedPage[i], x, y, from, x, toY, 0.3f, 2, 15);
  }
  // Kept because selectedSerial is replaced below, while the fading detail page of an emptied list
  // still needs the old one.
  const uint32_t serial = selectedSerial;
  if (listSide == BagSide) {
    // Taken off first, so that the hero's model gets its default part back.
    itemManager->Unequip(serial);
    itemManager->MoveToStorage(serial);
  } else {
    itemManager->MoveToBag(serial);
  }
  Marker(TInterfaceManager::UpArrow).opacity = scroll > 0 ? 1.0f : 0.0f;
  CollectSide(movedPage, listSide, scroll, PageRows + 1);
  Marker(TInterfaceManager::DownArrow).opacity = movedPage.size() > PageRows ? 1.0f : 0.0f;
  Texts("exp").clear();
  if (!movedPage.empty()) {
    // Moves to the item after the one taken: in the example above cursor 3 was on item 15, and 4
    // is now item 16. If the last row was taken, the next line brings the cursor back onto the
    // list.
    if (stepBack) ++cursor;
    if (cursor >= movedPage.size()) --cursor;
    interfaceManager->menuCursor.MoveTo(static_cast<int32_t>(x), 162 + 16 * cursor);
    selectedSerial = movedPage[cursor]->serial;
    AddItemDetail("exp", selectedSerial, detailPage, 0, true, 0, false);
  } else {
    AddItemDetail("exp", serial, detailPage, 0, false, 0, true);
    // Zero tells BagList, once the slides are over, that no row is left and it has to leave.
    selectedSerial = 0;
    if (listSide == StorageSide) interfaceManager->menuCursor.MoveTo(480, 96);
  }
  RefreshRows(listSide == BagSide ? StorageSide : BagSide);
}

// Compares the rows on show with a fresh page by the first and last serial and by count. An item
// landing below a full page changes none of these, so the rows stay untouched.
void TBarnMenu::RefreshRows(uint16_t listSide) {
  const char* list = RowList(listSide);
  TWindowList& rows = Windows(list);
  const size_t n = rows.size();
  const uint32_t first = n != 0 ? rows.front().extra : 0;
  const uint32_t last = n != 0 ? rows.back().extra : 0;
  CollectSide(otherPage, listSide, Scroll(listSide), PageRows);
  if (otherPage.empty()) return;
  // The same first row with another last one means the item was sorted in among the rows shown.
  bool rebuild = (otherPage.front()->serial == first && otherPage.back()->serial != last) || otherPage.size() != n;
  if (otherPage.front()->serial != first) {
    // An item sorted in above the first row shown: a full page keeps its
    // items in view by scrolling on.
    if (n < PageRows) {
      rebuild = true;
    } else {
      // With scroll 5, an item inserted above pushes the old first row to index 6, so scroll 6
      // shows the same eight.
      ++Scroll(listSide);
    }
  }
  if (!rebuild) return;
  // Must come before the new rows are added, since it slides everything in the list. The old rows
  // end at alpha 0 and are taken out by RemoveFadedRows.
  SlideListBy(list, -24.0f, 0.0f, 0.0f, 5, 0);
  const float x = RowX(listSide);
  for (size_t i = 0; i < otherPage.size(); ++i) {
    const float y = 162.0f + 16.0f * static_cast<float>(i);
    AddSlidingRow(list, otherPage[i], x + 24.0f, y, 0.0f, x, y, 0.3f, 5, 3);
  }
}

void TBarnMenu::AddSlidingRow(const char* list, const TItem* item, float x0, float y0, float alpha0, float x1,
                              float y1, float alpha1, uint16_t steps, uint16_t delay, uint16_t mode) {
  AddItemRow(list, list, item);
  // AddItemRow puts the new window and text at the end of their lists, so back() is this row.
  SlideFrom(Windows(list).back(), x0, y0, alpha0, x1, y1, alpha1, steps, delay, mode);
  SlideFrom(Texts(list).back(), x0, y0, alpha0, x1, y1, alpha1, steps, delay, mode);
}

// The offsets are zero, so only the opacity changes.
void TBarnMenu::LightFirstRow(const char* list) {
  ForEachRow(Windows(list), Texts(list), [&](TMenuWindow& window, TMenuText& text, size_t i) {
    const float alpha = i == 0 ? 1.0f : 0.3f;
    SlideBy(window, 0.0f, 0.0f, alpha, 3, 0);
    SlideBy(text, 0.0f, 0.0f, alpha, 3, 0);
  });
}

// To be called when the slides are over: a row still waiting to fade in has alpha 0 too and would
// be lost.
void TBarnMenu::RemoveFadedRows(uint16_t listSide) {
  TWindowList& windows = Windows(RowList(listSide));
  TTextList& texts = Texts(RowList(listSide));
  auto text = texts.begin();
  for (auto window = windows.begin(); window != windows.end() && text != texts.end();) {
    // The window's opacity decides for both, and the text goes with it, so that the remaining
    // pairs keep matching indices.
    if (window->alpha <= 0.0f) {
      window = windows.erase(window);
      text = texts.erase(text);
    } else {
      ++window;
      ++text;
    }
  }
}
