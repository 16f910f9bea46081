// The registered wrappers of the town's talks run their bodies only while
// global flag 7 is 0 (the story's scenes set it to keep the town quiet).
#pragma once

#include <cstdint>
#include <string>

namespace niseScript {

inline constexpr uint32_t TalksOffFlag = 7;
using ScriptBody = void (*)(uint32_t eventNumber, std::string argument);

// Does nothing; several names share it.
void EmptyScript(uint32_t eventNumber, std::string argument);
// True while the town's talks run (flag 7 is 0).
bool TalksOn();
// The body with the number and a copy of the argument while flag 7 is 0;
// otherwise nothing. The run is named after the wrapper.
void RunGated(const char* name, uint32_t eventNumber, const std::string& argument, ScriptBody body);

}  // namespace niseScript
