/*
 * One file-local flag, false at program start, reached only through this setter and getter.
 */
#include "Global/EnemyBookOpen.h"

namespace {
bool enemyBookOpen = false;
}

void SetEnemyBookOpen(bool open) { enemyBookOpen = open; }
bool IsEnemyBookOpen() { return enemyBookOpen; }
