// The sound effects the game asked for, taken out of the sound manager's
// request list so that the next look sees only what was asked after it.
#pragma once

#include <cstdint>
#include <vector>

namespace vorn_test {

// The effects asked for since the last take, in the order they were asked.
std::vector<uint32_t> TakeRequestedSe();

}  // namespace vorn_test
