// The magic guild's registered scripts and the bodies they call.
#pragma once

#include <cstdint>
#include <string>

namespace niseScript {

// BeforDainBody / DainBody while the talks are on.
void Befor_Dain(uint32_t eventNumber, std::string argument);
void Dain(uint32_t eventNumber, std::string argument);
// The guild's people's endless routines (Firin's patrol, the two women's
// swaying), started once each after the map has loaded; and the talk with
// the object the hero spoke to.
void BeforDainBody(uint32_t eventNumber, std::string argument);
void DainBody(uint32_t eventNumber, std::string argument);

}  // namespace niseScript
