/*
 * Resets the shared menu flags, the interface's lists and the message window in one call, touching
 * no menu object.
 */
#include "Menu/FieldMenu.h"

#include "Event/TMessageWindow.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"

void CloseFieldMenu() {
  MenuRequestFlag = 0;
  FieldControlFlag = 1;
  TInterfaceManager* ui = GetInterfaceManager();
  ui->menuActive = false;
  ui->ClearLists();
  GetMessageWindow()->windowOpacity = 0.0f;
}
