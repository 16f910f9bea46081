#include "effect/vornRandomHelpers.h"

#include <cmath>
#include <cstdint>

#include "Common/vornRandom.h"
#include "dx/dx8_3d/vornGeometryTolerance.h"

namespace vornEffect {

namespace {

// Whole steps of the range, as the low 32 bits of the truncated quotient. A
// quotient that is not finite or does not fit 64 bits counts as 0 steps, where
// the conversion would otherwise be undefined.
uint32_t StepCount(float low, float high, float step) {
  const long double quotient = (static_cast<long double>(high) - low) / step;
  if (!std::isfinite(quotient)) return 0;
  const long double whole = std::trunc(quotient);
  if (whole >= 9223372036854775808.0L || whole < -9223372036854775808.0L) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(whole)));
}

}  // namespace

float RandomInRange(float a, float b, float step) {
  const float tolerance = vornSDK::DX8::GeometryTolerance;
  if (a - tolerance <= b && a + tolerance >= b) return a;
  const float low = a < b ? a : b;
  const float high = a < b ? b : a;
  const uint32_t n = StepCount(low, high, step);
  const uint32_t r = vornSDK::Common::GetRandom().Next();
  // n + 1 may be 2^32: divide in 64 bits.
  const uint32_t k = static_cast<uint32_t>(r % (static_cast<uint64_t>(n) + 1));
  if (k == 0) return low;  // also keeps 0 x infinity out of the result
  return static_cast<float>(static_cast<long double>(low) + static_cast<long double>(k) * step);
}

D3DXVECTOR3& RandomVectorInRange(D3DXVECTOR3& out, const D3DXVECTOR3& a, D3DXVECTOR3 b, float step) {
  out.z = RandomInRange(a.z, b.z, step);
  out.y = RandomInRange(a.y, b.y, step);
  out.x = RandomInRange(a.x, b.x, step);
  return out;
}

}  // namespace vornEffect
