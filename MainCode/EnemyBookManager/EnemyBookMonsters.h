// The monster kinds the book keeps pages for, as the battle rules' monster
// table lists them; the status library installs the list at start-up. The
// book only hands each kind's record on to its readers.
#pragma once

#include <cstdint>
#include <vector>

class TMonsterData;

struct TBookMonster {
  uint32_t bookNumber = 0;
  const TMonsterData* monster = nullptr;
};

// Every monster record with a book number, in ascending monster id.
using EnemyBookMonsters = std::vector<TBookMonster> (*)();

void SetEnemyBookMonsters(EnemyBookMonsters list);
// CNullPointerException naming the hook when no list was set.
std::vector<TBookMonster> ListEnemyBookMonsters();
