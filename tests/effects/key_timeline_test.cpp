#include <gtest/gtest.h>

#include <d3dx8.h>

#include "Common/vornException.h"
#include "effect/vornKeyTimeline.h"

namespace effects_test {
namespace {

using vornEffect::KeyTimeline;

TEST(KeyTimeline, FillsOnlyBetweenStoredFramesLinearly) {
  KeyTimeline<D3DXVECTOR4> t;
  t.SetFrameCount(10);
  t.Store(6, D3DXVECTOR4(4.0f, 8.0f, -4.0f, 1.0f));  // any order
  t.Store(2, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f));
  t.Interpolate();
  const struct {
    uint16_t frame;
    bool has;
    float x, y, z, w;
  } cases[] = {{0, false, 0, 0, 0, 0}, {1, false, 0, 0, 0, 0}, {2, true, 0, 0, 0, 0}, {3, true, 1, 2, -1, 0.25f}, {4, true, 2, 4, -2, 0.5f},
               {5, true, 3, 6, -3, 0.75f}, {6, true, 4, 8, -4, 1}, {7, false, 0, 0, 0, 0}, {9, false, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    const D3DXVECTOR4* v = t.Find(c.frame);
    ASSERT_EQ(v != nullptr, c.has);
    EXPECT_EQ(static_cast<bool>(t.Get(c.frame)), c.has);
    if (!c.has) continue;
    EXPECT_FLOAT_EQ(v->x, c.x);
    EXPECT_FLOAT_EQ(v->y, c.y);
    EXPECT_FLOAT_EQ(v->z, c.z);
    EXPECT_FLOAT_EQ(v->w, c.w);
  }
}

TEST(KeyTimeline, SinglePrecisionOrderOfTheFormula) {
  // a + ((b - a) * (1 / (q - p))) * t in floats: 1/3 rounds, so frame 1 of
  // 0..3 is not exactly 1.
  KeyTimeline<float> t;
  t.SetFrameCount(4);
  t.Store(0, 0.0f);
  t.Store(3, 3.0f);
  t.Interpolate();
  const float inv = 1.0f / 3.0f;
  const float slope = 3.0f * inv;
  EXPECT_EQ(*t.Find(1), 0.0f + slope * 1.0f);
  EXPECT_EQ(*t.Find(2), 0.0f + slope * 2.0f);
}

TEST(KeyTimeline, LaterStoreReplacesAndStoredValuesAreShared) {
  KeyTimeline<float> t;
  t.SetFrameCount(3);
  t.Store(1, 5.0f);
  t.Store(1, 7.0f);
  const auto before = t.Get(1);
  t.Interpolate();
  EXPECT_EQ(*t.Find(1), 7.0f);
  EXPECT_EQ(t.Get(1).get(), before.get());  // kept, not copied
  EXPECT_EQ(t.Find(0), nullptr);
  EXPECT_EQ(t.Find(2), nullptr);
}

TEST(KeyTimeline, BadFramesRaise) {
  KeyTimeline<float> t;
  t.SetFrameCount(3);
  EXPECT_THROW(t.Store(3, 1.0f), vornSDK::Common::CIndexOutOfBoundsException);
  EXPECT_THROW(t.Get(3), vornSDK::Common::CIndexOutOfBoundsException);
  KeyTimeline<float> empty;
  empty.SetFrameCount(0);
  EXPECT_THROW(empty.Store(0, 1.0f), vornSDK::Common::CNullPointerException);
  empty.Interpolate();  // nothing to fill
}

}  // namespace
}  // namespace effects_test
