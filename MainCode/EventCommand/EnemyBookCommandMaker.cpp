/*
 * Keeps one function pointer and calls it for each new command; a later installation replaces the
 * earlier one, and installing null makes the next request throw again.
 */
#include "EventCommand/EnemyBookCommandMaker.h"

#include "Common/vornException.h"

namespace {
EnemyBookCommandMaker enemyBookCommandMaker = nullptr;
}

void SetEnemyBookCommandMaker(EnemyBookCommandMaker maker) { enemyBookCommandMaker = maker; }

TEventCommand* MakeEnemyBookCommand() {
  if (enemyBookCommandMaker == nullptr) {
    throw vornSDK::Common::CNullPointerException("MakeEnemyBookCommand: no monster book command maker was installed",
                                                 __FILE__, __LINE__);
  }
  return enemyBookCommandMaker();
}
