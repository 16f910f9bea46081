// The status window: the header, the pages turned with left and right.
#include "Global/PartialNotice.h"
#include "Menu/TPauseMenu.h"

void TPauseMenu::StatusOpen() {
  LogPartialOnce("TPauseMenu::StatusOpen", "not shown yet; the menu closes");
  Finish(true);
}

void TPauseMenu::StatusLoop() {
  LogPartialOnce("TPauseMenu::StatusLoop", "not shown yet; the menu closes");
  Finish(true);
}

void TPauseMenu::StatusClose() {
  LogPartialOnce("TPauseMenu::StatusClose", "not shown yet; the menu closes");
  Finish(true);
}

