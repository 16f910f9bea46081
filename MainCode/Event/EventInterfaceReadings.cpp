/*
 * Hands the interface a function that asks the event manager anew at every call.
 */
#include "Event/EventInterfaceReadings.h"

#include "Event/TEventManager.h"
#include "Interface/InterfaceReadings.h"

namespace {

bool ReadEventBusy() { return GetEventManager()->IsBusy(); }

}  // namespace

void InstallEventInterfaceReadings() { InterfaceReadings.eventBusy = &ReadEventBusy; }
