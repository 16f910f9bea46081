/*
 * Supplies the enemy book with the monsters of the status manager's table that have a book number.
 */
#include "Status/StatusBookMonsters.h"

#include "EnemyBookManager/EnemyBookMonsters.h"
#include "Status/TStatusManager.h"

namespace {

std::vector<TBookMonster> ListMonsters() {
  std::vector<TBookMonster> monsters;
  for (const auto& [monsterId, monster] : GetStatusManager()->GetMonsterDataTable()) {
    if (!monster || monster->BookNumber == 0) continue;
    // The pointer is borrowed, so the table must outlive the list.
    monsters.push_back({monster->BookNumber, monster.get()});
  }
  return monsters;
}

}  // namespace

void InstallStatusBookMonsters() { SetEnemyBookMonsters(&ListMonsters); }
