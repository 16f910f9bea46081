/*
 * Forwards each request for a monster's battle method or state to the function pointer held in one
 * global table, passing the arguments through unchanged.
 */
#include "Field/FieldMonsterMakers.h"

#include "Global/InstalledHook.h"

// The null defaults are constants, so the table is ready before any dynamic initialiser runs and
// cannot overwrite makers installed by one.
TFieldMonsterMakers FieldMonsterMakers;

TBattleMethod* NewEnemyBattleMethod(TCharacter* monster) {
  return VORN_HOOK(FieldMonsterMakers.enemyMethod, "EnemyBattleMethod")(monster);
}
TCharState* NewEnemyAppearState(TCharacter* monster, bool longFade) {
  return VORN_HOOK(FieldMonsterMakers.enemyAppear, "EnemyAppearState")(monster, longFade);
}
TBattleMethod* NewAllyBattleMethod(TCharacter* monster) {
  return VORN_HOOK(FieldMonsterMakers.allyMethod, "AllyBattleMethod")(monster);
}
TCharState* NewAllyNeutralState(TCharacter* monster) {
  return VORN_HOOK(FieldMonsterMakers.allyNeutral, "AllyNeutralState")(monster);
}
TCharState* NewAllySummonState(TCharacter* monster) {
  return VORN_HOOK(FieldMonsterMakers.allySummon, "AllySummonState")(monster);
}
TCharState* NewAllyAppearState(TCharacter* monster) {
  return VORN_HOOK(FieldMonsterMakers.allyAppear, "AllyAppearState")(monster);
}
