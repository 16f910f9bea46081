// The storage side's sub-type pages of each category, in the order right
// steps through them: weapons by type, armour by part, items by their own
// kind; rings have none.
#pragma once

#include <cstdint>
#include <span>

struct TBarnSubType {
  const char* label;
  uint32_t value;
};

std::span<const TBarnSubType> BarnSubTypes(uint32_t categoryKind);
