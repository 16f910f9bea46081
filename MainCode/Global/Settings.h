// The game's own keys of setting.ini, read once by the start-up settings load.
#pragma once

#include <cstdint>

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

// The attenuation of a volume in hundredths of a decibel for the sound layer:
// volume x 100 - 10000, with volumes above 100 taken as 100 (0 dB), so that a
// file holding more never asks for a positive attenuation.
int32_t VolumeToAttenuation(uint16_t volume);
