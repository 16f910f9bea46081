// The story's chapters as the street's later stages read them: each is a
// global flag, and a person takes the words (or route) of the latest
// chapter it knows whose flag is set.
#pragma once

#include <cstdint>

#include "Event/TEventManager.h"

namespace niseScript::town {

inline constexpr uint32_t ChapterFive = 27;
inline constexpr uint32_t ChapterFour = 19;
inline constexpr uint32_t ChapterThree = 13;
inline constexpr uint32_t ChapterTwo = 7;

inline bool ChapterSet(uint32_t chapterFlag) { return GetEventManager()->GetGlobalFlag(chapterFlag) != 0; }

}  // namespace niseScript::town
