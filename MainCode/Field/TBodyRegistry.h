// The registry of movable bodies, for now only the bodies entered.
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
// New game: the registry is emptied.
void ClearBodies();
