// Start-up loads of the monsters' AI tables through the game's resource file
// systems. A table no file system holds raises "NotFound <name>"; a damaged
// one keeps the rows before the damage (logged). Each load starts the table
// over.
#pragma once

// "EnemyAi.tbl".
void LoadEnemyAiTable();
// "EnemyAttackAi.tbl".
void LoadEnemyAttackAiTable();
