// LOCAL STAND-IN (not for main): the shell's process-wide values.
#pragma once

#include <cstdint>

inline uint32_t GameFontId = 0;
inline uint16_t SeVolume = 100;
inline uint16_t BgmVolume = 100;
inline uint32_t ThreadObserverId = 0;
inline uint32_t FieldKind = 0;
inline uint8_t StopFlag = 0;
