/*
 * Checks two per-frame value stores, CFrameTrack and KeyTimeline. Values are put at some frames,
 * Interpolate fills the gaps between them, and Find or Get reads a frame back. The frame track is
 * compared with a slow reference search over the same keys, and the timeline with worked values;
 * replacing a key, keeping stored objects and the exceptions for bad frames are covered too. The
 * frame count and the keys are in place before Interpolate runs, because the filled values are
 * formed from them.
 */
#include <gtest/gtest.h>

#include <d3dx8.h>

#include <cstring>
#include <optional>
#include <vector>

#include "Common/vornException.h"
#include "effect/vornFrameTrack.h"
#include "effect/vornKeyTimeline.h"

namespace effects_test {
namespace {

using vornEffect::CFrameTrack;
using vornEffect::KeyTimeline;

// The fill as the tracks first did it: for every empty frame the nearest
// stored frames below and above, searched frame by frame. The one-pass fill
// must give the same values bit for bit.
template <class T, class Formula>
std::vector<std::optional<T>> FillBySearching(const std::vector<std::optional<T>>& stored, Formula formula) {
  // Signed indices let p run down to -1 and q up to n, the two values that mean no stored frame on
  // that side.
  const int32_t n = static_cast<int32_t>(stored.size());
  std::vector<std::optional<T>> filled(stored.size());
  for (int32_t f = 0; f < n; ++f) {
    if (stored[f]) {
      filled[f] = stored[f];
      continue;
    }
    int32_t p = f - 1;
    while (p >= 0 && !stored[p]) --p;
    int32_t q = f + 1;
    while (q < n && !stored[q]) ++q;
    // A value needs a stored neighbour on both sides, so with the keys below frames 0 to 2 and 251
    // to 299 stay empty.
    if (p >= 0 && q < n) filled[f] = formula(*stored[p], *stored[q], p, q, f);
  }
  return filled;
}

// Keys close together, far apart, adjacent, and none at the ends.
const std::vector<std::pair<uint16_t, float>> kScatteredKeys = {
    {3, 1.5f}, {4, -2.0f}, {9, 7.25f}, {17, 0.1f}, {100, 1.0e6f}, {101, -3.0f}, {250, 0.3f}};
constexpr uint16_t kScatteredFrames = 300;

template <class T>
bool SameBits(const T* a, const std::optional<T>& b) {
  // Both sides must agree on whether the frame has a value before the bytes are compared. memcmp
  // also tells apart values that == treats as equal, such as 0.0f and -0.0f.
  if ((a != nullptr) != b.has_value()) return false;
  return a == nullptr || std::memcmp(a, &*b, sizeof(T)) == 0;
}

TEST(FrameTrack, OnePassFillKeepsTheValuesOfTheSearchingFill) {
  std::vector<std::optional<float>> stored(kScatteredFrames);
  CFrameTrack<float> angles(kScatteredFrames);
  for (const auto& [frame, value] : kScatteredKeys) {
    stored[frame] = value;
    angles.Set(frame, value);
  }
  angles.Interpolate();
  const auto expected = FillBySearching(stored, [](float a, float b, int32_t p, int32_t q, int32_t f) {
    // Worked in long double, dividing before multiplying, and rounded to float once at the end;
    // another order could change the last bit. Frame 6, between keys 4 and 9, gives -2 + 9.25 / 5
    // * 2 = 1.7.
    const long double vp = a, vq = b;
    return static_cast<float>(vp + (vq - vp) / (q - p) * (f - p));
  });
  for (uint16_t f = 0; f < kScatteredFrames; ++f) EXPECT_TRUE(SameBits(angles.Find(f), expected[f])) << f;

  std::vector<std::optional<D3DXVECTOR3>> storedVectors(kScatteredFrames);
  CFrameTrack<D3DXVECTOR3> vectors(kScatteredFrames);
  for (const auto& [frame, value] : kScatteredKeys) {
    const D3DXVECTOR3 v(value, -value * 0.5f, value + frame);
    storedVectors[frame] = v;
    vectors.Set(frame, v);
  }
  vectors.Interpolate();
  const auto expectedVectors =
      FillBySearching(storedVectors, [](const D3DXVECTOR3& a, const D3DXVECTOR3& b, int32_t p, int32_t q, int32_t f) {
        // Vectors follow another formula than the scalars above: the reciprocal of the gap is
        // rounded to float first and then multiplied in, so a direct division could differ in the
        // last bit.
        const float r = 1.0f / static_cast<float>(q - p);
        const float t = static_cast<float>(f - p);
        return D3DXVECTOR3(a.x + ((b.x - a.x) * r) * t, a.y + ((b.y - a.y) * r) * t, a.z + ((b.z - a.z) * r) * t);
      });
  for (uint16_t f = 0; f < kScatteredFrames; ++f) EXPECT_TRUE(SameBits(vectors.Find(f), expectedVectors[f])) << f;
}

TEST(FrameTrack, KeysAtTheEndsOfTheLongestTrackFillEveryFrameBetween) {
  // Two keys 65,534 frames apart: each frame between is formed from them.
  CFrameTrack<float> track(65535);
  track.Set(0, 0.0f);
  track.Set(65534, 655.34f);
  track.Interpolate();
  for (const uint16_t f : {0, 1, 2, 1000, 32767, 65533, 65534}) {
    ASSERT_NE(track.Find(f), nullptr) << f;
    // The first key is zero, so the scalar formula shrinks to vq / 65534 * f, kept in long double
    // until the final cast.
    const long double vq = 655.34f;
    EXPECT_EQ(*track.Find(f), static_cast<float>(vq / 65534 * f)) << f;
  }
  EXPECT_THROW(track.Find(65535), vornSDK::Common::CIndexOutOfBoundsException);
}

TEST(KeyTimeline, FillsOnlyBetweenStoredFramesLinearly) {
  KeyTimeline<D3DXVECTOR4> t;
  t.SetFrameCount(10);
  t.Store(6, D3DXVECTOR4(4.0f, 8.0f, -4.0f, 1.0f));  // any order
  t.Store(2, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f));
  t.Interpolate();
  // Frame 3 lies a quarter of the way from frame 2 to frame 6 and so takes a quarter of (4, 8, -4,
  // 1).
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
  // A single key has no partner to interpolate with, so its neighbours stay empty.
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
  // With zero frames the exception type changes: storing raises the null pointer exception, not
  // the out-of-bounds one.
  EXPECT_THROW(empty.Store(0, 1.0f), vornSDK::Common::CNullPointerException);
  empty.Interpolate();  // nothing to fill
}

}  // namespace
}  // namespace effects_test
