// The night's rest at an inn: one day passes. The return point is forgotten,
// the shops restock, every field and hired monster takes its new-day step, the
// dungeon flags go, the hero is healed in full, the field clock starts over
// and the day counter goes up by one.
#pragma once

void RestOvernight();
