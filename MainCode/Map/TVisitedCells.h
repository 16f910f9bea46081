// The cells of a map the hero has seen: one byte per cell, row-major, 0 not yet
// seen and 1 seen. The map window keeps them per map; the minimap marks them.
#pragma once

#include <cstdint>
#include <vector>

using TVisitedCells = std::vector<uint8_t>;
