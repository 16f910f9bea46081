#include "Menu/TPauseMenu.h"

#include "Global/GameState.h"
#include "Global/PartialNotice.h"

TPauseMenu::TPauseMenu(uint8_t form) : form(form) {
  LogPartialOnce("TPauseMenu", "no menu is shown; it closes at once");
}

bool TPauseMenu::Execute() {
  FieldStopFlag = 0;
  done = true;
  return true;
}
