// The rules of the current map's pop points, as the tests of the well's
// fights read them: which monsters each point makes, at which levels, and how
// many it holds at once.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TPopPoint.h"

namespace field_steps {

// Each pop point of the current map by its placement, with its rule; a point
// whose rule the table lacks fails a check and is left out.
inline std::vector<std::pair<uint32_t, const TPopPointRecord*>> PopPointRules() {
  std::vector<std::pair<uint32_t, const TPopPointRecord*>> rules;
  for (const auto& [placement, point] : GetFieldManager()->GetObjectManager()->GetPopPoints()) {
    const auto row = GetPopPointTable().find(point->GetTableId());
    EXPECT_NE(row, GetPopPointTable().end()) << "pop point " << placement << " has no rule";
    if (row != GetPopPointTable().end()) rules.emplace_back(placement, &row->second);
  }
  return rules;
}

}  // namespace field_steps
