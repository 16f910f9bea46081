// Whether an event object is shown, for the subsystems below the event system
// (the town minimap leaves hidden people out). The event library installs the
// hook with its other services (Event/EventServicesInstall.h); used before
// that it raises CNullPointerException naming it.
#pragma once

#include <cstdint>

extern bool (*EventObjectVisibleHook)(uint32_t number);

// The event object is there and not hidden.
bool IsEventObjectVisible(uint32_t number);
