// The top screen: the four commands and the play time.
#include "Global/PartialNotice.h"
#include "Menu/TPauseMenu.h"

void TPauseMenu::TopOpen() {
  LogPartialOnce("TPauseMenu::TopOpen", "not shown yet; the menu closes");
  Finish(true);
}

void TPauseMenu::TopLoop() {
  LogPartialOnce("TPauseMenu::TopLoop", "not shown yet; the menu closes");
  Finish(true);
}

void TPauseMenu::TopClose() {
  LogPartialOnce("TPauseMenu::TopClose", "not shown yet; the menu closes");
  Finish(true);
}

