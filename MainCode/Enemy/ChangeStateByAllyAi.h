// The think step of a monster on the hero's side, called at the end of each of
// its actions and by its battle method: a spent lifetime ends it (a won-over
// monster turns back into an enemy, any other dies); with a target the AI's
// move and dash codes start those states, its chase, search and lost-target
// codes send it idling or following; any other code keeps the current state.
#pragma once

class TAllyStatus;
class TCharacter;

void ChangeStateByAllyAi(TAllyStatus& status, TCharacter* owner);
