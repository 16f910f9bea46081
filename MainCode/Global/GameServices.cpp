/*
 * Runs the three operations through the GameServices table; Installed checks the pointer first and
 * throws while it is null.
 */
#include "Global/GameServices.h"

#include "Global/InstalledHook.h"

TGameServices GameServices;

void CallRestOvernight() { Installed(GameServices.restOvernight, "RestOvernight", __FILE__, __LINE__)(); }
void CallSaveGame() { Installed(GameServices.saveGame, "SaveGame", __FILE__, __LINE__)(); }
bool CallLoadGame() { return Installed(GameServices.loadGame, "LoadGame", __FILE__, __LINE__)(); }
