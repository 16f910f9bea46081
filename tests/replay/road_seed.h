// The seed of the main road: one under which the slime runs up its corridor
// at the hero waiting at its end and drops its item, after the shops have
// drawn their stocks and the tavern its request board for the new game. Its
// route was played under it, so its pad script replays only under it.
#pragma once

#include <cstdint>

inline constexpr uint32_t RoadSeed = 31;
