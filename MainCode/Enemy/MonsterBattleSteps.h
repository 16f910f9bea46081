// The steps of a hit on a monster that the battle methods of both sides take
// alike: the attack hits of its motion keys, the kind's spheres, the contact
// effect at the hit and the turn toward where the attack came from.
#pragma once

#include <d3dx8.h>

#include <cstdint>

class TBattleMethod;
class TCharacter;
class THit;
struct THitRecord;
class TMonsterData;

// The row's contact effect, else one by its reaction kind (302 flinches, 304
// knock-backs and launches, 306 heavy launches); 0 plays nothing.
uint32_t ReactionContactEffect(const THitRecord& row);
// The effect (unless 0) and, for a critical hit, effect 683 at the hit's kept
// transform in the event scene.
void CreateContactEffects(THit& hit, uint32_t effect, bool critical);
// The first key of a number starts the hit of the current motion's row of
// "EnemyHit.tbl" (monster x 65536 + motion x 256 + number), the second ends it.
// A key the table lacks makes no hit and is logged once a field (the hit
// manager's notes).
void ToggleMonsterHit(TBattleMethod& method, uint32_t monsterId, uint8_t number);
// Sphere `index` of the kind: at the body, raised by its radius, for part 0;
// else at model part - 1.
void MonsterHitSphere(const TCharacter& owner, const TMonsterData& data, uint32_t index, D3DXVECTOR3* centre,
                      float* radius);
// Turns the monster at once toward the point on the level; nothing when it
// stands there.
void TurnTowardPoint(TCharacter& owner, const D3DXVECTOR3& toward);
