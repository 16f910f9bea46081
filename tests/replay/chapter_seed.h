// The seed of the chapter's road: its route was played under it, so its pad
// script replays only under it.
#pragma once

#include <cstdint>

inline constexpr uint32_t ChapterSeed = 31;
