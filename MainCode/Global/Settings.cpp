#include "Global/Settings.h"

#include <algorithm>

uint8_t RealShadow = 0;
uint16_t View = 0;
uint16_t BgmVolume = 0;
uint16_t SeVolume = 0;
uint16_t VoiceVolume = 0;

int32_t VolumeToAttenuation(uint16_t volume) {
  return static_cast<int32_t>(std::min<uint16_t>(volume, 100)) * 100 - 10000;
}
