/*
 * Checks the random helpers by seeding the shared generator and replaying the same draws on a
 * private CRandom with that seed. Comparing the next number of both afterwards shows how many
 * draws a call used up. The order and number of draws matter because other tests rebuild random
 * keys from a seed. Each test seeds first, so none depends on what ran before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "Common/vornRandom.h"
#include "dx/dx8_3d/vornGeometryTolerance.h"
#include "effect/vornRandomHelpers.h"

using vornEffect::RandomInRange;
using vornSDK::Common::GetRandom;

namespace {

struct RangeCase {
  float a, b, step;
  // Values are compared exactly, so 0.9 is listed in two roundings.
  std::set<float> allowed;
};

TEST(RandomInRange, DrawsOnlyGridValuesInEitherOrder) {
  const RangeCase cases[] = {
      {0.0f, 1.0f, 0.25f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
      {1.0f, 0.0f, 0.25f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
      {0.0f, 1.0f, 0.3f, {0.0f, 0.3f, 0.6f, 0.90000004f, 0.9f}},
      {-45.0f, 45.0f, 45.0f, {-45.0f, 0.0f, 45.0f}},
  };
  GetRandom().Seed(7);
  for (const RangeCase& c : cases) {
    std::set<float> seen;
    for (int i = 0; i < 400; ++i) {
      const float v = RandomInRange(c.a, c.b, c.step);
      EXPECT_TRUE(c.allowed.count(v)) << c.a << ".." << c.b << " by " << c.step << " gave " << v;
      seen.insert(v);
    }
    EXPECT_GE(seen.size(), 3u) << c.a << ".." << c.b;
  }
}

TEST(RandomInRange, EqualBoundsDrawNothing) {
  GetRandom().Seed(11);
  vornSDK::Common::CRandom expected(11);
  EXPECT_EQ(RandomInRange(2.0f, 2.0f, 0.5f), 2.0f);
  EXPECT_EQ(RandomInRange(2.0f, 2.0f + vornSDK::DX8::GeometryTolerance / 2, 0.5f), 2.0f);
  EXPECT_EQ(GetRandom().Next(), expected.Next());
}

// The bounds come in reverse order, so 1 shows that the smaller one is returned.
TEST(RandomInRange, StepsWithoutAGridGiveTheLowerBoundAfterOneDraw) {
  const float steps[] = {0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
  for (float step : steps) {
    GetRandom().Seed(5);
    vornSDK::Common::CRandom expected(5);
    EXPECT_EQ(RandomInRange(3.0f, 1.0f, step), 1.0f) << step;
    expected.Next();
    EXPECT_EQ(GetRandom().Next(), expected.Next()) << step;
  }
}

TEST(RandomVectorInRange, DrawsZThenYThenX) {
  GetRandom().Seed(3);
  vornSDK::Common::CRandom reference(3);
  const uint32_t rz = reference.Next(), ry = reference.Next(), rx = reference.Next();
  D3DXVECTOR3 out;
  vornEffect::RandomVectorInRange(out, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(100, 1000, 10), 1.0f);
  // Both ends can be drawn: 0 to 10 by 1 has 11 values, hence modulo 11.
  EXPECT_EQ(out.z, static_cast<float>(rz % 11));
  EXPECT_EQ(out.y, static_cast<float>(ry % 1001));
  EXPECT_EQ(out.x, static_cast<float>(rx % 101));
}

}  // namespace
