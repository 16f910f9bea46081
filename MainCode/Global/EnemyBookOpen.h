// Whether the monster book screen exists. While it does, the game's effect
// keys spawn their effects into the book's own effect manager rather than the
// event system's; the screen sets it when it is built and clears it when it
// goes.
#pragma once

void SetEnemyBookOpen(bool open);
bool IsEnemyBookOpen();
