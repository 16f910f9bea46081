// The options: the minimap and the help window.
#include "Global/PartialNotice.h"
#include "Menu/TPauseMenu.h"

void TPauseMenu::OptionOpen() {
  LogPartialOnce("TPauseMenu::OptionOpen", "not shown yet; the menu closes");
  Finish(true);
}

void TPauseMenu::OptionLoop() {
  LogPartialOnce("TPauseMenu::OptionLoop", "not shown yet; the menu closes");
  Finish(true);
}

void TPauseMenu::OptionClose() {
  LogPartialOnce("TPauseMenu::OptionClose", "not shown yet; the menu closes");
  Finish(true);
}

