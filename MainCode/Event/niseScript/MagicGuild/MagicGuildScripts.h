// The magic guild's registered scripts and the bodies they call.
#pragma once

#include <cstdint>
#include <string>

namespace niseScript {

// BeforDainBody / DainBody while the talks are on.
void Befor_Dain(uint32_t eventNumber, std::string argument);
void Dain(uint32_t eventNumber, std::string argument);
// The guild's routines and talks (not written yet: they log so).
void BeforDainBody(uint32_t eventNumber, std::string argument);
void DainBody(uint32_t eventNumber, std::string argument);

}  // namespace niseScript
