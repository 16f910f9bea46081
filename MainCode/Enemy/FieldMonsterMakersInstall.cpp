/*
 * Wraps the creation of battle methods and first states in plain functions and stores their
 * addresses in FieldMonsterMakers, through which they can then be called.
 */
#include "Enemy/FieldMonsterMakersInstall.h"

#include "Enemy/AllyEntranceStates.h"
#include "Enemy/AllyIdleStates.h"
#include "Enemy/TAllyBattleMethod.h"
#include "Enemy/TEnemyAppearState.h"
#include "Enemy/TEnemyBattleMethod.h"
#include "Field/FieldMonsterMakers.h"
#include "Status/TAllyStatus.h"
#include "Status/TEnemyStatus.h"

namespace {

// Each maker returns a bare new object, which the caller has to take over.
TBattleMethod* EnemyMethod(TCharacter* monster) { return new TEnemyBattleMethod(monster); }
TCharState* EnemyAppear(TCharacter* monster, bool longFade) { return new TEnemyAppearState(monster, longFade); }
TBattleMethod* AllyMethod(TCharacter* monster) { return new TAllyBattleMethod(monster); }
TCharState* AllyNeutral(TCharacter* monster) { return new TAllyNeutralState(monster); }
TCharState* AllySummon(TCharacter* monster) { return new TAllySummonState(monster); }
TCharState* AllyAppear(TCharacter* monster) { return new TAllyAppearState(monster); }

}  // namespace

void InstallFieldMonsterMakers() {
  // The entries are matched by position, so their order must follow the table's members.
  FieldMonsterMakers = {&EnemyMethod, &EnemyAppear, &AllyMethod, &AllyNeutral, &AllySummon, &AllyAppear};
}
