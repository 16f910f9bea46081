// Random values on a grid between two bounds, drawn from the SDK's shared
// generator. Every random effect key draws through these (or through
// RandomDirection), so the order of the calls fixes the random sequence.
#pragma once

#include <d3dx8.h>

namespace vornEffect {

// One of low, low + step, ..., low + n * step (low and high the smaller and the
// larger of a and b, n the whole steps that fit), each about equally likely.
// Bounds within the shared tolerance of each other give a and draw nothing;
// otherwise exactly one number is drawn. A step of 0, NaN or infinity gives
// the lower bound (the number is still drawn).
float RandomInRange(float a, float b, float step);

// The older name of RandomInRange, kept for the move keys.
inline float RandomStep(float a, float b, float step) { return RandomInRange(a, b, step); }

// RandomInRange per component with one step; draws z first, then y, then x.
D3DXVECTOR3& RandomVectorInRange(D3DXVECTOR3& out, const D3DXVECTOR3& a, D3DXVECTOR3 b, float step);

}  // namespace vornEffect
