/*
 * Holds one installed function pointer and calls it anew for every request for the monster list.
 */
#include "EnemyBookManager/EnemyBookMonsters.h"

#include "Global/InstalledHook.h"

namespace {
EnemyBookMonsters enemyBookMonsters = nullptr;
}

void SetEnemyBookMonsters(EnemyBookMonsters list) { enemyBookMonsters = list; }

std::vector<TBookMonster> ListEnemyBookMonsters() { return VORN_HOOK(enemyBookMonsters, "EnemyBookMonsters")(); }
