// Every state of a monster on the hero's side, for the think dispatcher, the
// battle method and the spawners that start them: the actions, the
// entrances, idling and following, the hit reactions and the leaving states.
#pragma once

#include "Enemy/AllyActionStates.h"
#include "Enemy/AllyEntranceStates.h"
#include "Enemy/AllyIdleStates.h"
#include "Enemy/AllyLeaveStates.h"
#include "Enemy/AllyReactionStates.h"
