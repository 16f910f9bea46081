// The save, the load and the night's rest belong to the game's top, which
// everything else sits below; the event commands reach them through these
// hooks, which the start-up settings load installs. A hook used before it is
// installed raises CNullPointerException naming it.
#pragma once

struct TGameServices {
  void (*restOvernight)() = nullptr;
  void (*saveGame)() = nullptr;
  // True when the save file was read into the managers.
  bool (*loadGame)() = nullptr;
};
extern TGameServices GameServices;

void CallRestOvernight();
void CallSaveGame();
bool CallLoadGame();
