// The town street's registered scripts and the bodies they hand over to
// while the talks are on (flag 7 is 0).
#pragma once

#include <cstdint>
#include <string>

namespace niseScript {

// BeforTownBody while the talks are on, else the later stages' routes.
void Befor_Town(uint32_t eventNumber, std::string argument);
// TownBody while the talks are on, else the later stages' chapter lines.
void Town(uint32_t eventNumber, std::string argument);
// The square's people's routines, by object number.
void BeforTownBody(uint32_t eventNumber, std::string argument);
// The square's people's talks, by object number.
void TownBody(uint32_t eventNumber, std::string argument);

}  // namespace niseScript
