// Composing and breaking: their category menu (the screens themselves come
// later; until then the entry gives the top screen back).
#include "BlackSmith/TBlackSmithMenu.h"
#include "Global/PartialNotice.h"

void TBlackSmithMenu::OpenCategoryMenu() {
  LogPartialOnce("TBlackSmithMenu::OpenCategoryMenu", "composing and breaking are not built yet");
  cursor = mode;
  state = &TBlackSmithMenu::TopLoop;
}
