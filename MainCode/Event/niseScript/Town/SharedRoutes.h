// The routines that some of the square's people keep at every stage of the
// story, while the talks are on and after.
#pragma once

#include "Event/niseScript/Town/RouteSteps.h"

namespace niseScript::town {

// Motion 10 once, standing, motion 14 once, standing (the scholar, and the
// hunter 3 who is the same man later).
void StretchAndLook(Routine& route);
// Motion 10 once, standing a little (ジッタ, the hunter 4).
void SwingOnce(Routine& route);
// Motion 5 twice, standing a little (カジェロ, the hunter 5).
void SwayTwice(Routine& route);
// Motion 9 once, standing long (ミヒャル, the knight 4).
void ShrugOnce(Routine& route);
// The round of ラメロ (the knight 5): 1000 to 1001, looking about, back by
// 1000 to 1006, looking about, back by 1005 and 1004.
void PatrolRound(Routine& route);
// The line of テオラーリ (the Dain soldier 4): up 2100 to 2110, out of the
// doorway at 2111 and back down; along 2112 to 2115, out at 2116 and back.
void DoorwayLine(Routine& route);

}  // namespace niseScript::town
