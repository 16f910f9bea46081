// The game's own keys of setting.ini, read once by the start-up settings load
// (truth values through the SDK's IsTrueString), and the parser of its numbers. A key that is missing or does not
// parse leaves its value as it was (0 at program start).
#pragma once

#include <cstdint>
#include <string>

// "GameSetting" / "RealShadow": real shadows for the characters instead of
// the simple shadow mesh.
extern uint8_t RealShadow;
// "CurrentSetting" / "View": the map loader's view distance.
extern uint16_t View;
// "CurrentSetting" / "BgmVolume", "SeVolume", "VoiceVolume": 0 (silent) to 100
// (full volume); the file may hold more.
extern uint16_t BgmVolume;
extern uint16_t SeVolume;
extern uint16_t VoiceVolume;

// A decimal number, or hexadecimal after "0x", of at most 65535 goes into
// `target`; otherwise false and `target` is left as it was.
bool ParseWordSetting(const std::string& text, uint16_t& target);

// The attenuation of a volume in hundredths of a decibel for the sound layer:
// volume x 100 - 10000, with volumes above 100 taken as 100 (0 dB), so that a
// file holding more never asks for a positive attenuation.
int32_t VolumeToAttenuation(uint16_t volume);
