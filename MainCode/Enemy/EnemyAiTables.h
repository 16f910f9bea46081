// The monsters' AI tables, loaded once at start.
#pragma once

// "EnemyAi.tbl".
void LoadEnemyAiTable();
// The attack AI table.
void LoadEnemyAttackAiTable();
