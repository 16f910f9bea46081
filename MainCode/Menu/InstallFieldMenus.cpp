/*
 * Fills three hooks of the factory; each call of a maker hook allocates a new command and returns
 * a raw pointer.
 */
#include "Menu/InstallFieldMenus.h"

#include "Event/FieldMenuFactory.h"
#include "Menu/FieldMenu.h"
#include "Menu/TMainMenu.h"
#include "Menu/TPauseMenu.h"

void InstallFieldMenus() {
  FieldMenuFactory.makeMainMenu = []() -> TEventCommand* { return new TMainMenu; };
  FieldMenuFactory.makePauseMenu = [](uint8_t form) -> TEventCommand* { return new TPauseMenu(form); };
  FieldMenuFactory.closeFieldMenu = &CloseFieldMenu;
}
