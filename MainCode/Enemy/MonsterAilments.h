// The parts of the hit ailments that field enemies and monsters on the
// hero's side share: the marks and ticks of the two timed ailments, the
// effects played at a model part or at a hit, the hit-point cut and the
// drain orbs.
#pragma once

#include <d3dx8.h>

#include <cstdint>

class TBattleMethod;
class TCharStatus;
class TCharacter;
class THit;
class TMonsterData;

enum class TAilmentTick {
  None,
  // A tick took the last hit point of a mortal monster.
  Died,
  // A kind-2 tick left it standing: it flinches when its state allows.
  Flinch,
};

// Kind 5: 300 frames, a tick every 30; kind 2: 600 frames, a tick every 60;
// the tick's damage from the attacker's level.
void StartKind5(TBattleMethod& method, uint32_t level);
void StartKind2(TBattleMethod& method, uint32_t level);

// One frame of both timers: the marks every 10 frames (kind 5 at the marker
// part, raised for a monster whose NoFlinch is 1; kind 2 at part 7, lowered by
// the body radius), then the ticks through AddHp. `hp` is the status's hit
// points.
TAilmentTick RunTimedAilments(TBattleMethod& method, TCharStatus& status, const int32_t& hp, const TMonsterData& data,
                              bool mortal);

void PlayAtPart(TCharacter& owner, uint32_t effect, uint16_t part, const D3DXVECTOR3& offset,
                const D3DXVECTOR3& facing, float scale);
// At the hit's own node, facing +z, raised by `raise`.
void PlayAtHit(THit& hit, uint32_t effect, float raise);
// Kind 8: the cut's effect at the hit, then the hit points to 90 % (row 164)
// or 80 %, written directly.
void CutHitPoints(THit& hit, int32_t& hp);
// Kind 9: `count` orbs of `amount` each from part 7 to the attacker.
void SendDrainOrbs(TCharacter& owner, const THit& hit, uint32_t amount, int count);
// The world position of a model part; a missing part raises "null".
D3DXVECTOR3 PartPosition(const TCharacter& owner, uint16_t part);
