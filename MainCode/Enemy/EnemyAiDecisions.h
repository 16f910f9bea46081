// The two decisions on top of the enemy AI table. A field enemy picks one of
// its kind's ten AI ids from what it sees and from its place among the
// chasers of its target; a monster on the hero's side always uses its default
// AI id. Both answer {ENEMY_FIND, 0}, drawing nothing, while the monster has
// no target. An AI id or sub-key without a list answers {ENEMY_FIRST, 1}
// (logged once a game per pair, with the status manager's notes), drawing
// nothing.
#pragma once

#include <cstdint>

#include "Enemy/EnemyAiAction.h"

class TAllyStatus;
class TEnemyStatus;

// Blocked view: the AiViewBlocked list of sub-key 0, the one-shot Rethink
// flag kept. Otherwise, as the last chaser: AiAfterDamage when Rethink is set,
// AiTargetAttacking while the target attacks, else AiDefault; as another
// chaser by what the last chaser does (down, hurt, attacking, else), the first
// chaser's "partner down" also clearing the last chaser's Rethink; AiDefault
// when the last chaser is not on the map or the target has no chasers. The own
// Rethink is then cleared and the draw uses the distance band.
void ChooseEnemyAiAction(EnemyAiAction& out, TEnemyStatus& status, uint32_t ownId);

// The default AI id's list of the distance band.
void GetNextEnemyAiAction(EnemyAiAction& out, const TAllyStatus& status);
