// The barracks' registered scripts and the bodies they call.
#pragma once

#include <cstdint>
#include <string>

namespace niseScript {

// EmptyScript / DomiumuBody while the talks are on.
void Befor_Domiumu(uint32_t eventNumber, std::string argument);
void Domiumu(uint32_t eventNumber, std::string argument);
// The barracks' talks, by the number of the trigger that started them.
void DomiumuBody(uint32_t eventNumber, std::string argument);

}  // namespace niseScript
