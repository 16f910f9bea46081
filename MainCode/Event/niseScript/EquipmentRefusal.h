// The refusal of a map change without weapon or ring: the hero stands in
// motion 0 while the text is shown, and the window waits for the confirm
// button before it closes. Nothing else changes.
#pragma once

#include <string>

namespace niseScript {

void RefuseWithoutEquipment(const std::string& text);
// The check of every change onto a dungeon map: without a weapon, or with a
// weapon but no ring, the hero is refused with the text of what is missing
// and the answer is false.
bool WearsWeaponAndRing();

}  // namespace niseScript
