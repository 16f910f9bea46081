/*
 * Calls the installed field menu functions after Installed has checked them; the two makers' raw
 * commands pass into smart pointers, while the close function returns nothing to own.
 */
#include "Event/FieldMenuFactory.h"

#include "Global/InstalledHook.h"

TFieldMenuFactory FieldMenuFactory;

vornSDK::VTL::smart_ptr<TEventCommand> MakeMainMenu() {
  return vornSDK::VTL::smart_ptr<TEventCommand>(Installed(FieldMenuFactory.makeMainMenu, "MakeMainMenu", __FILE__, __LINE__)());
}

vornSDK::VTL::smart_ptr<TEventCommand> MakePauseMenu(uint8_t form) {
  return vornSDK::VTL::smart_ptr<TEventCommand>(
      Installed(FieldMenuFactory.makePauseMenu, "MakePauseMenu", __FILE__, __LINE__)(form));
}

void CallCloseFieldMenu() { Installed(FieldMenuFactory.closeFieldMenu, "CloseFieldMenu", __FILE__, __LINE__)(); }
