// The battle methods and first states of the monsters the field puts on a
// map: field enemies, and monsters on the hero's side as companions, summons
// and won-over enemies. The enemy library installs the makers at start-up
// (Enemy/FieldMonsterMakersInstall.h); a maker used before that raises
// CNullPointerException naming it. Each returns a new object for the caller
// to hold.
#pragma once

class TBattleMethod;
class TCharacter;
class TCharState;

struct TFieldMonsterMakers {
  TBattleMethod* (*enemyMethod)(TCharacter* monster) = nullptr;
  TCharState* (*enemyAppear)(TCharacter* monster, bool longFade) = nullptr;
  TBattleMethod* (*allyMethod)(TCharacter* monster) = nullptr;
  TCharState* (*allyNeutral)(TCharacter* monster) = nullptr;
  TCharState* (*allySummon)(TCharacter* monster) = nullptr;
  TCharState* (*allyAppear)(TCharacter* monster) = nullptr;
};
extern TFieldMonsterMakers FieldMonsterMakers;

TBattleMethod* NewEnemyBattleMethod(TCharacter* monster);
// The spawned enemy's appearance (long or short fade), then its search.
TCharState* NewEnemyAppearState(TCharacter* monster, bool longFade);
TBattleMethod* NewAllyBattleMethod(TCharacter* monster);
// A companion's standing state; a summon's arrival; a won-over enemy's.
TCharState* NewAllyNeutralState(TCharacter* monster);
TCharState* NewAllySummonState(TCharacter* monster);
TCharState* NewAllyAppearState(TCharacter* monster);
