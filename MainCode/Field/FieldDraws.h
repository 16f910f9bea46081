// The field objects' draws from the shared generator: one 32-bit output per
// decision, turned into a fraction of [0, 1) or a stored chance's test.
#pragma once

#include <cstdint>

#include "Common/vornRandom.h"

namespace field_draws {

inline uint32_t Draw() { return vornSDK::Common::GetRandom().Next(); }
inline float Fraction(uint32_t u) { return static_cast<float>(u) * 2.3283064e-10f; }
// A chance stored in tenths of a per cent: u x 99.9 below ten times it.
inline bool Chance(float chance) { return Fraction(Draw()) * 99.9f < chance * 10.0f; }
// a + u mod (b - a + 1); a range with b below a gives a (still one draw).
inline uint32_t InRange(uint32_t a, uint32_t b) {
  const uint32_t u = Draw();
  if (b < a) return a;
  const uint32_t span = b - a + 1;
  return span == 0 ? u : a + u % span;
}

}  // namespace field_draws
