#include "Menu/FieldMenu.h"

#include "Event/TMessageWindow.h"
#include "Global/GameState.h"
#include "Global/PartialNotice.h"

void CloseFieldMenu() {
  LogPartialOnce("CloseFieldMenu", "the interface's menu mode and the window's state are not reset");
  MenuRequestFlag = 0;
  FieldControlFlag = 1;
  GetMessageWindow()->windowOpacity = 0.0f;
}
