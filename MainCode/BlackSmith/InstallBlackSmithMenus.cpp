/*
 * Gives the facility menu factory a maker that returns a new TBlackSmithMenu.
 */
#include "BlackSmith/InstallBlackSmithMenus.h"

#include "BlackSmith/TBlackSmithMenu.h"
#include "Event/FacilityMenuFactory.h"

void InstallBlackSmithMenus() {
  FacilityMenuFactory.makeBlackSmithMenu = []() -> TEventCommand* { return new TBlackSmithMenu; };
}
