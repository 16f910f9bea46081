// The tavern's registered scripts and the bodies they call.
#pragma once

#include <cstdint>
#include <string>

namespace niseScript {

// 50016 and 50017 walk their circuits whatever flag 7 holds; every other
// number: BeforBarBody while the talks are on.
void Befor_Bar(uint32_t eventNumber, std::string argument);
// BarBody while the talks are on.
void Bar(uint32_t eventNumber, std::string argument);
// The tavern's load-time changes after the earthquake, and the talk with
// the person the hero spoke to.
void BeforBarBody(uint32_t eventNumber, std::string argument);
void BarBody(uint32_t eventNumber, std::string argument);

}  // namespace niseScript
