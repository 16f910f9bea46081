/*
 * Counts up from 0, one per call; past 4294967295 the unsigned count wraps to 0.
 */
#include "Global/FieldClock.h"

namespace {
uint32_t fieldClock = 0;
}

void AdvanceFieldClock() { ++fieldClock; }
void ResetFieldClock() { fieldClock = 0; }
uint32_t GetFieldClock() { return fieldClock; }
