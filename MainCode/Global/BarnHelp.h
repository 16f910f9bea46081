// The storage keeper's top menu types the help of the option under its cursor
// again while this byte is set; every decide and cancel there sets it, so the
// help comes back whenever the top menu shows again, also in a later visit.
// Set at start and by RestoreGlobalStartValues.
#pragma once

#include <cstdint>

extern uint8_t BarnHelpPending;
