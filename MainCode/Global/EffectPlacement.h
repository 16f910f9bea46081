// Where a played effect is placed. Its base is the world matrix of an
// orientation frame (the identity without one) with the world position of a
// position frame as its translation, or no translation at all for an effect
// that follows a frame (its node hangs below that frame). Inside the base,
// the effect stands at an offset and faces a direction; the placement is
// local x base (row vectors). The event system's playback and the monster
// book's own effects place this way.
#pragma once

#include <d3dx8math.h>

namespace vornSDK::DX8 {
class CFrame;
}

D3DXMATRIX EffectBaseMatrix(const vornSDK::DX8::CFrame* orientation, const vornSDK::DX8::CFrame* position,
                            const vornSDK::DX8::CFrame* followed);
// The offset as the translation when some component lies outside the
// tolerance; unless the direction is (0, 0, 1) within it, the rows x, y and
// the direction itself (not normalised), with the usual up (0, 1, 0), or
// (0, 0, 1) facing straight up and (0, 0, -1) straight down.
D3DXMATRIX EffectLocalMatrix(const D3DXVECTOR3& offset, const D3DXVECTOR3& direction, float tolerance);
