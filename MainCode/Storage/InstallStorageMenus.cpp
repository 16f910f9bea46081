/*
 * Registers a maker that returns a newly allocated TBarnMenu per call.
 */
#include "Storage/InstallStorageMenus.h"

#include "Event/FacilityMenuFactory.h"
#include "Storage/TBarnMenu.h"

void InstallStorageMenus() {
  FacilityMenuFactory.makeBarnMenu = []() -> TEventCommand* { return new TBarnMenu; };
}
