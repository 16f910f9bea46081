// The bag list: the bag's items of the category, deposited into storage with
// decide (a worn one taken off first), the socket view with the third button.
#include "Event/TMessageWindow.h"
#include "Input/MenuInput.h"
#include "Input/TButtonTracker.h"
#include "Storage/TBarnMenu.h"

void TBarnMenu::BagList() {
  if (!IsIdleFrame()) {
    if (!StepSlides()) return;
    RemoveFadedRows(BagSide);
    RemoveFadedRows(StorageSide);
    // The last row went into storage: back to the side choice.
    if (selectedSerial == 0) state = &TBarnMenu::LeaveBagList;
    return;
  }
  CollectSide(page, BagSide, bagScroll, PageRows + 1);
  const bool scrolled = MoveListCursor(BagSide);
  TurnDetailPages();
  if (!scrolled) HighlightRows(BagSide);
  if (scrolled || slides.Running() || Tracker().direction != 0) return;
  if (DecidePasses() && itemManager->HasStorageRoom(categoryKind)) {
    MoveSelectedOut(BagSide);
  } else if (CancelPasses()) {
    PlaySe(3);
    state = &TBarnMenu::LeaveBagList;
  } else if (MenuButtonPressed(Tracker())) {
    PlaySe(2);
    state = &TBarnMenu::EnterSocketView;
  }
}
