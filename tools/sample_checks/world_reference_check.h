// The world's references, which table columns cannot declare: every map's
// meshes (its mesh and "0_" form, "1_" and "2_" forms when its blocks say
// so), the body chip "0_<set>_<part>_<vv>.msh" and the minimap picture
// "<set>mini.ptx/<set>_<part>_<vv>" of every chip a grid uses, the minimap
// texture, the ".pev" and record of every event entry, and a Field.tbl row
// for every map.
#pragma once

#include <string>
#include <vector>

#include "sample_checks/cross_reference_check.h"

namespace vorn_tools {

void CheckWorldReferences(const SampleGameSources& sources, const NameSpaces& spaces,
                          std::vector<std::string>& problems);

}  // namespace vorn_tools
