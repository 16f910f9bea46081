// The field clock: frames of dungeon play (40 a second) since the program
// started, the last return to a town or the last night's rest. The field
// manager times the return of defeated enemies and placed objects with it. It
// is not saved and a new game does not touch it.
#pragma once

#include <cstdint>

// The dungeon loop, once in each update while the field is not stopped.
void AdvanceFieldClock();
// The field manager, after the return to a town; the night's rest.
void ResetFieldClock();
uint32_t GetFieldClock();
