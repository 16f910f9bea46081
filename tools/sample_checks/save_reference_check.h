// The sample saves' references: every id a save names exists in its name
// space, and each worn item is of the kind its slot takes (a weapon of
// WeponItem.tbl or FixWeponItem.tbl, a ring of RingItem.tbl or
// FixRingItem.tbl, an armour row of GuardItem.tbl or FixGuardItem.tbl whose
// Part is the slot's: 0 body, 1 hands, 2 legs).
#pragma once

#include <string>
#include <vector>

#include "sample_checks/cross_reference_check.h"

namespace vorn_tools {

void CheckSaveReferences(const SampleGameSources& sources, const NameSpaces& spaces, std::vector<std::string>& problems);

}  // namespace vorn_tools
