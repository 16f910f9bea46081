// The socket view: the third button in either list shows the ten sockets of
// the item under the cursor where the other side stood, and a socket cursor
// walks them, showing the detail of the item set in each.
#include "Input/TButtonTracker.h"
#include "Input/MenuInput.h"
#include "Storage/TBarnMenu.h"

// Moves the side that is not selected. EnterSocketView calls it with 32 to push that side out and
// LeaveSocketView with -32 to bring it back, so the two distances must cancel out. Rows have their
// own alpha because they rest at 0.3 while the frames rest at 0.5.
void TBarnMenu::SlideOtherSide(float dx, float alpha, float rowAlpha) {
  if (side == BagSide) {
    SlideListBy("barnitem", dx, 0.0f, rowAlpha, 10, 0);
    SlideEntryBy("barn", 0, dx, 0.0f, alpha, 10, 0);
    SlideBy(*WindowAt("barn", 1), dx, 0.0f, alpha, 10, 0);
    if (categoryKind != RingCategory) {
      SlideBy(*WindowAt("barn", 2), dx, 0.0f, alpha, 10, 0);
      SlideListBy("barnselect", dx, 0.0f, alpha, 10, 0);
    }
  } else {
    SlideEntryBy("bug", 0, dx, 0.0f, alpha, 10, 0);
    SlideBy(*WindowAt("bug", 1), dx, 0.0f, alpha, 10, 0);
    SlideListBy("bugitem", dx, 0.0f, rowAlpha, 10, 0);
  }
}

// Queues the slides in the idle frame, then steps them and passes to SocketView with the cursor on
// socket 0. It relies on selectedSerial naming an item; StorageList makes sure of that by testing
// for rows first.
void TBarnMenu::EnterSocketView() {
  if (!IsIdleFrame()) {
    if (StepSlides()) {
      socketCursor = 0;
      state = &TBarnMenu::SocketView;
    }
    return;
  }
  SlideOtherSide(32.0f, 0.0f, 0.0f);
  for (size_t marker : {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow, TInterfaceManager::UpArrow,
                        TInterfaceManager::DownArrow, TInterfaceManager::SecondLeftArrow,
                        TInterfaceManager::SecondRightArrow}) {
    Marker(marker).opacity = 0.0f;
  }
  const float gx = SocketGridX();
  TArrowMarker& point = Marker(TInterfaceManager::PointArrow);
  // The pointer starts 32 to the right of its place, so that the slide of -32 ends exactly on the
  // first socket's column.
  point.x = gx + 32.0f;
  point.y = 192.0f;
  SlideBy(point, -32.0f, 0.0f, 0.3f, 10, 0);
  interfaceManager->menuCursor.MoveTo(static_cast<int32_t>(gx), 192);
  Windows("hole").clear();
  AddSocketWindows(selectedSerial, side == BagSide ? 384.0f : 64.0f);
  for (TMenuWindow& window : Windows("hole")) SlideBy(window, -32.0f, 0.0f, 1.0f, 10, 0);
  Texts("exp").clear();
  // The item's own lines fade out first, and those of the item in socket 0 follow with a delay of
  // 3.
  AddItemDetail("exp", selectedSerial, detailPage, 0, false, 0, true);
  AddItemDetail("exp", SocketContent(selectedSerial, 0), 0, 0, true, 3, true);
}

// Walks a grid of two rows of five, numbered 0 to 4 and 5 to 9. A held cancel shuts out the four
// directions, and it leaves the view only in a frame without a direction.
void TBarnMenu::SocketView() {
  if (!IsIdleFrame()) {
    StepSlides();
    return;
  }
  const TButtonTracker& tracker = Tracker();
  if (ConfirmPressed(tracker)) return;
  const bool cancel = CancelPressed(tracker);
  const uint16_t before = socketCursor;
  // Up and down change the number by 5 and stop at the edges: up from 7 gives 2, up from 2 does
  // nothing.
  if (!cancel && VerticalPasses(ButtonUp) && socketCursor > 4) {
    socketCursor = static_cast<uint16_t>(socketCursor - 5);
  } else if (!cancel && VerticalPasses(ButtonDown) && socketCursor < 5) {
    socketCursor = static_cast<uint16_t>(socketCursor + 5);
  } else if (!cancel && SidewaysPasses(ButtonLeft) && socketCursor > 0 && socketCursor != 5) {
    --socketCursor;
  } else if (!cancel && SidewaysPasses(ButtonRight) && socketCursor < 9 && socketCursor != 4) {
    ++socketCursor;
  } else if (cancel && tracker.direction == 0) {
    PlaySe(3);
    state = &TBarnMenu::LeaveSocketView;
    return;
  }
  // Without a move nothing below runs; otherwise the sound would repeat and the detail would be
  // rebuilt in every frame.
  if (socketCursor == before) return;
  PlaySe(4);
  const float x = SocketGridX() + 32.0f * static_cast<float>(socketCursor % 5);
  // The added 6 puts the upper row at 32 * 6 = 192, the height of the upper holes. Socket 7 gives
  // row 1 and column 2, so y = 224 and x lies 64 from the grid's left edge.
  const float y = 32.0f * static_cast<float>(socketCursor / 5 + 6);
  TArrowMarker& point = Marker(TInterfaceManager::PointArrow);
  point.x = x;
  point.y = y;
  interfaceManager->menuCursor.MoveTo(static_cast<int32_t>(x), static_cast<int32_t>(y));
  Texts("exp").clear();
  AddItemDetail("exp", SocketContent(selectedSerial, socketCursor), 0, 0, true, 0, true);
}

void TBarnMenu::LeaveSocketView() {
  if (!IsIdleFrame()) {
    if (StepSlides()) {
      // The hole windows must last until their slide out has ended. The state then goes straight
      // back to the list and not through its Enter step, which would set the cursor to the top
      // row.
      Windows("hole").clear();
      state = side == BagSide ? &TBarnMenu::BagList : &TBarnMenu::StorageList;
    }
    return;
  }
  SlideOtherSide(-32.0f, 0.5f, 0.3f);
  // EnterSocketView switched the markers off, so their state is worked out afresh from the scroll
  // position and the one extra row.
  CollectSide(page, side, Scroll(side), PageRows + 1);
  Marker(TInterfaceManager::UpArrow).opacity = Scroll(side) > 0 ? 1.0f : 0.0f;
  Marker(TInterfaceManager::DownArrow).opacity = page.size() > PageRows ? 1.0f : 0.0f;
  if (side == StorageSide && categoryKind != RingCategory) {
    Marker(TInterfaceManager::SecondLeftArrow).opacity = 1.0f;
    Marker(TInterfaceManager::SecondRightArrow).opacity = 1.0f;
  }
  if (IsEquipmentCategory()) ShowPageMarkers();
  SlideBy(Marker(TInterfaceManager::PointArrow), 32.0f, 0.0f, 0.0f, 10, 0);
  interfaceManager->menuCursor.MoveTo(side == BagSide ? 64 : 384, 152 + 16 * cursor);
  for (TMenuWindow& window : Windows("hole")) SlideBy(window, 32.0f, 0.0f, 0.0f, 10, 0);
  Texts("exp").clear();
  // The socket's detail fades out, and the item's own returns on the detail page that was open
  // before.
  AddItemDetail("exp", SocketContent(selectedSerial, socketCursor), 0, 0, false, 0, true);
  AddItemDetail("exp", selectedSerial, detailPage, 0, true, 3, true);
}
