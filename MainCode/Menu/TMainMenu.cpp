#include "Menu/TMainMenu.h"

#include "Global/PartialNotice.h"
#include "Menu/FieldMenu.h"

TMainMenu::TMainMenu() { LogPartialOnce("TMainMenu", "no menu is shown; it closes at once"); }

bool TMainMenu::Execute() {
  if (!done) CloseFieldMenu();
  done = true;
  return true;
}
