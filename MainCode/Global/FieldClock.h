// The field clock: frames of dungeon play (40 a second) since the program
// started, the last return to a town or the last night's rest. The field
// manager times the return of defeated enemies and placed objects with it.
#pragma once

#include <cstdint>

void AdvanceFieldClock();
void ResetFieldClock();
uint32_t GetFieldClock();
