// The registry of movable bodies and the current map's three collision worlds
// (body, camera, hit); for now only the bodies entered.
#pragma once

#include <cstdint>
#include <vector>

class TCharacter;

// Enters a character into the registry; a character is entered once.
void RegisterBody(TCharacter* character);
// Removes the body of the character id.
void UnregisterBody(uint32_t id);
bool IsBodyRegistered(uint32_t id);
const std::vector<TCharacter*>& GetRegisteredBodies();
// New game: the registry is emptied (then the three worlds are dropped).
void ClearBodies();
// Shut-down: the three worlds and the registry's storage are released.
void ReleaseCurrentCollisions();
