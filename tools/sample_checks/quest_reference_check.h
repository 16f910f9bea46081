// The request table's texts, whose references table columns cannot declare:
// the item ids the board and clear conditions test ("Item", "NotItem") and
// the reward's items (the second operand of "Item") are items of the sample,
// and each class tag ("VTL") is one of the twenty.
#pragma once

#include <string>
#include <vector>

#include "sample_checks/cross_reference_check.h"

namespace vorn_tools {

void CheckQuestReferences(const SampleGameSources& sources, const NameSpaces& spaces, std::vector<std::string>& problems);

}  // namespace vorn_tools
