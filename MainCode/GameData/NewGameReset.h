// The new game: every manager and every game-state value as a new game has
// them. The title runs it before the opening, the ending after its save, and
// the load of the save file around its reading. The field clock is not
// touched, and the enemy book is built again from its own file, so its counts
// survive.
#pragma once

void ResetGameData();
