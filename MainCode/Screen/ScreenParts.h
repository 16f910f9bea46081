// What several screens share: their sprites (alpha blending, batch key 0,
// one level in the managed pool), the ramp of a rising prologue line and the
// buttons that skip a prologue.
#pragma once

#include <string>

#include "dx/dx8_3d/vornSprite8.h"

vornSDK::DX8::CSprite ScreenSprite(const std::string& texture);

// A rising line's alpha at its y: it fades in over its first 100 pixels below
// 360, stays from 260 to 200 and fades out down to 100.
float RisingLineAlpha(float y);

// The shared tracker shows, this frame, a press of 0x10, 0x20, 0x40, 0x80 or
// 0x100.
bool IsSkipPressed();
