// The two scholars' rooms: ルシーノ's (Rigimu) and エルオ's (Kaumu), each with
// a preparing script that hides people of the room by the story's stage
// once the talks are off.
#pragma once

#include <cstdint>
#include <string>

namespace niseScript {

void Befor_Rigimu(uint32_t eventNumber, std::string argument);
void Rigimu(uint32_t eventNumber, std::string argument);
void Befor_Kaumu(uint32_t eventNumber, std::string argument);
void Kaumu(uint32_t eventNumber, std::string argument);
// The scholars' talks while the talks are on; both speak as object 50001.
void RigimuBody(uint32_t eventNumber, std::string argument);
void KaumuBody(uint32_t eventNumber, std::string argument);

}  // namespace niseScript
