// The gates' registered scripts: the guards who stop the hero at the ways
// into the dungeons and buildings.
#pragma once

#include <cstdint>
#include <string>

namespace niseScript {

// The tower and the catacombs: through with the pass, else stopped.
void Before_Dun03(uint32_t eventNumber, std::string argument);
void Before_Dun00(uint32_t eventNumber, std::string argument);
// Plain refusals.
void Before_Dun02(uint32_t eventNumber, std::string argument);
void Before_Dun09(uint32_t eventNumber, std::string argument);
void Before_Hus00_12_01(uint32_t eventNumber, std::string argument);
// The castle's inner gatekeepers: the pass is shown and the hero walked on.
void Before_Dun02_00_06(uint32_t eventNumber, std::string argument);
void Before_Dun02_01_06(uint32_t eventNumber, std::string argument);

}  // namespace niseScript
