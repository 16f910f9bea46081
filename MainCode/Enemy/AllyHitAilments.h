// The hit ailments on a monster on the hero's side, which its battle method
// calls from its hit pipeline and its frame: the rows' own chances (no
// passive), no training or kind tests, kind 7 always in its plain form and a
// drain of five orbs without a roll. `hp` is the status's hit points.
#pragma once

#include <cstdint>

class TBattleMethod;
class TCharStatus;
class THit;
class TMonsterData;

// Kinds 1 and 3 of the reaction step: true when the ailment's state was
// started; `frozen` is set for kind 3 (no turn toward the attack then).
bool StartAllyAilmentState(TBattleMethod& method, TCharStatus& status, const TMonsterData& data, THit& hit,
                           bool& frozen);
// Kinds 5, 2, 7, 6 and 8 (at most one applies), then the drain of the
// damage; true when the monster was handed its death state.
bool ApplyAllyRowAilments(TBattleMethod& method, TCharStatus& status, int32_t& hp, const TMonsterData& data, THit& hit,
                          int16_t damage);
// Once a frame: the timed ailments; death at the last hit point, a flinch at
// a kind-2 tick while the state's hit reaction is 0.
void UpdateAllyAilments(TBattleMethod& method, TCharStatus& status, const int32_t& hp, const TMonsterData& data);
