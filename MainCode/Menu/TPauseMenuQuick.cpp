// The quick status view: page 0 at once until cancel or F2.
#include "Global/PartialNotice.h"
#include "Menu/TPauseMenu.h"

void TPauseMenu::QuickStatusOpen() {
  LogPartialOnce("TPauseMenu::QuickStatusOpen", "not shown yet; the menu closes");
  Finish(true);
}

void TPauseMenu::QuickStatusLoop() {
  LogPartialOnce("TPauseMenu::QuickStatusLoop", "not shown yet; the menu closes");
  Finish(true);
}

void TPauseMenu::QuickStatusClose() {
  LogPartialOnce("TPauseMenu::QuickStatusClose", "not shown yet; the menu closes");
  Finish(true);
}

