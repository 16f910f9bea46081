/*
 * Holds the parsed settings and converts volumes for the sound layer.
 */
#include "Global/Settings.h"

#include <algorithm>

#include "Common/vornString.h"

uint8_t RealShadow = 0;
uint16_t View = 0;
uint16_t BgmVolume = 0;
uint16_t SeVolume = 0;
uint16_t VoiceVolume = 0;

bool ParseWordSetting(const std::string& text, uint16_t& target) {
  uint32_t value = 0;
  // Parsing into 32 bits first lets 65536 be refused instead of wrapping to 0.
  if (!vornSDK::Common::ParseUnsigned(text, value) || value > 0xFFFF) return false;
  target = static_cast<uint16_t>(value);
  return true;
}

int32_t VolumeToAttenuation(uint16_t volume) {
  // Volume 70 gives -3000; 250 counts as 100 and gives 0.
  return static_cast<int32_t>(std::min<uint16_t>(volume, 100)) * 100 - 10000;
}
