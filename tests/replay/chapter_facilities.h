// The chapter's facility visits on foot, from the town square after the
// barracks: back to the first town, where the weapon shop buys the first
// weapon the hero does not wear (the dagger), the alchemist takes the bag's
// first stone for his research (the item shop sells one first when the bag
// holds none), the item shop sells a stone of strength, a few swings on the
// well's first floor wear the sword; in the forge behind the south-east
// house the blacksmith repairs it and composes the stone into it and his
// shop sells a loaf of bread; the storage keeper takes the gold ring and
// gives it back and changes the class to the warrior and back, the item menu
// puts on again what the hero wore; on to the square and into the tavern,
// whose owner's board gives the bread request and whose owner pays it; out
// onto the square for a hunter's talk, back at the square's middle.
#pragma once

#include "support/replay/route.h"

void FacilityVisits(vorn_test::Route& route);
