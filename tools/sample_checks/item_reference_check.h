// The item data's own references, which table columns cannot declare: the
// ids of the rank lists ("group ids... eof"), the given socket items of the
// Fix tables (0 none, 4294967295 open and empty, any other value an item),
// and the ranges the game rolls as signed 16-bit values.
#pragma once

#include <string>
#include <vector>

#include "sample_checks/cross_reference_check.h"

namespace vorn_tools {

void CheckItemReferences(const SampleGameSources& sources, const NameSpaces& spaces, std::vector<std::string>& problems);

}  // namespace vorn_tools
