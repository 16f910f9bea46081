/*
 * Turns the installed maker functions into owned menu commands: Installed checks the pointer, the
 * maker is called, and the smart pointer takes over the raw command it returns.
 */
#include "Event/FacilityMenuFactory.h"

#include "Global/InstalledHook.h"

// The members are null by constant initialisation, before any constructor runs, so start-up code
// that fills them is not overwritten.
TFacilityMenuFactory FacilityMenuFactory;

using vornSDK::VTL::smart_ptr;

smart_ptr<TEventCommand> MakeBlackSmithMenu() {
  return smart_ptr<TEventCommand>(
      Installed(FacilityMenuFactory.makeBlackSmithMenu, "MakeBlackSmithMenu", __FILE__, __LINE__)());
}

smart_ptr<TEventCommand> MakeShopMenu(uint32_t shopId) {
  return smart_ptr<TEventCommand>(Installed(FacilityMenuFactory.makeShopMenu, "MakeShopMenu", __FILE__, __LINE__)(shopId));
}

smart_ptr<TEventCommand> MakeBuildUpMenu(uint32_t shopId) {
  return smart_ptr<TEventCommand>(
      Installed(FacilityMenuFactory.makeBuildUpMenu, "MakeBuildUpMenu", __FILE__, __LINE__)(shopId));
}

smart_ptr<TEventCommand> MakeBarnMenu() {
  return smart_ptr<TEventCommand>(Installed(FacilityMenuFactory.makeBarnMenu, "MakeBarnMenu", __FILE__, __LINE__)());
}

smart_ptr<TEventCommand> MakeQuestMenu() {
  return smart_ptr<TEventCommand>(Installed(FacilityMenuFactory.makeQuestMenu, "MakeQuestMenu", __FILE__, __LINE__)());
}
