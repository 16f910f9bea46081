// The return to the title: the question in the message window.
#include "Global/PartialNotice.h"
#include "Menu/TPauseMenu.h"

void TPauseMenu::ReturnTitleOpen() {
  LogPartialOnce("TPauseMenu::ReturnTitleOpen", "not shown yet; the menu closes");
  Finish(true);
}

void TPauseMenu::ReturnTitleNo() {
  LogPartialOnce("TPauseMenu::ReturnTitleNo", "not shown yet; the menu closes");
  Finish(true);
}

void TPauseMenu::ReturnTitleYes() {
  LogPartialOnce("TPauseMenu::ReturnTitleYes", "not shown yet; the menu closes");
  Finish(true);
}

void TPauseMenu::ReturnTitleClose() {
  LogPartialOnce("TPauseMenu::ReturnTitleClose", "not shown yet; the menu closes");
  Finish(true);
}

void TPauseMenu::ReturnTitleGo() {
  LogPartialOnce("TPauseMenu::ReturnTitleGo", "not shown yet; the menu closes");
  Finish(true);
}

