// The shut-down release of the game managers, in its fixed order (the game
// step's Terminate runs it after emptying the loop stack). Nothing is saved.
#pragma once

void ReleaseGameManagers();

// What the end of the process releases besides: the managers held until exit,
// the shared input device and tracker, the font, the mounted file systems and
// every game-state value back at its start value. For a process that runs the
// game more than once (the headless test fixture); the program never needs it.
void ReleaseProcessGameState();
