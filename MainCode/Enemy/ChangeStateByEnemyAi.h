// A field enemy's think step: every state that has done what it does calls
// it. It asks the AI for an action and hands the enemy the state that carries
// it out; in training it follows a fixed policy instead (idle without a clear
// view, turn toward a near target, walk toward a far one) and draws nothing.
// A code no state carries leaves the caller's state current.
#pragma once

class TCharacter;
class TEnemyStatus;

void ChangeStateByEnemyAi(TEnemyStatus& status, TCharacter* owner);
