// The think step of a monster on the hero's side, called at the end of each of
// its actions and by its battle method: a spent lifetime ends it (a won-over
// monster turns back into an enemy, any other dies); with a target the AI's
// move and dash codes start those states, its chase, search and lost-target
// codes send it idling or following; any other code keeps the current state.
#pragma once

#include "VTL/smart_ptr.h"

class TAllyStatus;
class TCharState;
class TCharacter;

void ChangeStateByAllyAi(TAllyStatus& status, TCharacter* owner);
// Following while the status follows its master, else idling.
vornSDK::VTL::smart_ptr<TCharState> MakeAllyIdleState(const TAllyStatus& status, TCharacter* owner);
// The end of a spent lifetime: a won-over monster turns back, any other dies.
vornSDK::VTL::smart_ptr<TCharState> MakeAllyEndState(const TAllyStatus& status, TCharacter* owner);
