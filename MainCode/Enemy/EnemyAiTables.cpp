#include "Enemy/EnemyAiTables.h"

#include "Global/PartialNotice.h"

void LoadEnemyAiTable() { LogPartialOnce("LoadEnemyAiTable", "the enemy AI table is not read yet"); }

void LoadEnemyAttackAiTable() {
  LogPartialOnce("LoadEnemyAttackAiTable", "the enemy attack AI table is not read yet");
}
