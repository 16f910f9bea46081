// The cut of the screen shatter: line and segment crossings, polygon splits
// (through vertices too), the crack segments and a seeded cut of 18 lines.
#include <gtest/gtest.h>

#include <cmath>

#include "Common/vornRandom.h"
#include "Interface/TSmashCutter.h"

namespace {

using vornSDK::Common::CRandomScript;

const TSmashPolygon Square = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};

float Area(const TSmashPolygon& p) {
  float sum = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) {
    const D3DXVECTOR2& a = p[i];
    const D3DXVECTOR2& b = p[(i + 1) % p.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return std::fabs(sum) / 2.0f;
}

// Every turn the same way (or straight), no point twice.
bool IsConvexWithoutRepeats(const TSmashPolygon& p) {
  if (p.size() < 3) return false;
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const D3DXVECTOR2 e1 = p[(i + 1) % p.size()] - p[i];
    const D3DXVECTOR2 e2 = p[(i + 2) % p.size()] - p[(i + 1) % p.size()];
    if (std::fabs(e1.x) < 1e-7f && std::fabs(e1.y) < 1e-7f) return false;
    const float cross = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(cross) < 1e-7f) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

bool Near(const D3DXVECTOR2& p, float x, float y) { return std::fabs(p.x - x) < 1e-6f && std::fabs(p.y - y) < 1e-6f; }

TEST(SmashCutTest, ALineCrossesASegmentOnlyBetweenItsEnds) {
  const D3DXVECTOR2 a(0, 0), b(1, 1);
  auto at = IntersectLineSegment(a, b, D3DXVECTOR2(0, 1), D3DXVECTOR2(1, 0));
  ASSERT_TRUE(at);
  EXPECT_TRUE(Near(*at, 0.5f, 0.5f));
  EXPECT_FALSE(IntersectLineSegment(a, b, D3DXVECTOR2(2, 0), D3DXVECTOR2(3, 0)));  // beyond the segment
  EXPECT_FALSE(IntersectLineSegment(a, b, D3DXVECTOR2(0, 1), D3DXVECTOR2(1, 2)));  // parallel
  // An end of the segment on the line counts.
  ASSERT_TRUE(IntersectLineSegment(a, b, D3DXVECTOR2(-1, -1), D3DXVECTOR2(-1, 3)));
}

TEST(SmashCutTest, ACrossingLineGivesTheTwoHalvesInEdgeOrderAndAMissedPolygonStaysWhole) {
  const auto halves = SplitPolygon(Square, D3DXVECTOR2(0, -1), D3DXVECTOR2(0, 1));
  ASSERT_EQ(halves.size(), 2u);
  // Crossing the second edge first: the right half, then the left.
  EXPECT_TRUE(Near(halves[0].front(), 0.0f, 0.5f));
  EXPECT_FLOAT_EQ(Area(halves[0]), 0.5f);
  EXPECT_FLOAT_EQ(Area(halves[1]), 0.5f);
  EXPECT_TRUE(halves[0][1].x > 0);
  EXPECT_TRUE(halves[1][1].x < 0);
  EXPECT_TRUE(SplitPolygon(Square, D3DXVECTOR2(2, -1), D3DXVECTOR2(2, 1)).empty());
}

TEST(SmashCutTest, LinesThroughVerticesCrossThereOnce) {
  struct Case {
    const char* name;
    D3DXVECTOR2 a, b;
    size_t pieces;
    bool crack;
  };
  const Case cases[] = {
      {"diagonal", {-0.4f, -0.4f}, {0.3f, 0.3f}, 2, true},       // two opposite corners
      {"corner and edge", {-0.5f, -0.5f}, {0.0f, 0.5f}, 2, true},  // a corner and the top edge
      {"along an edge", {-0.5f, -0.9f}, {-0.5f, 0.9f}, 0, true},   // no area on one side
      {"touching a corner", {-0.5f, -0.5f}, {-1.0f, 0.0f}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pieces = SplitPolygon(Square, c.a, c.b);
    ASSERT_EQ(pieces.size(), c.pieces);
    float area = 0.0f;
    for (const auto& piece : pieces) {
      EXPECT_TRUE(IsConvexWithoutRepeats(piece));
      area += Area(piece);
    }
    if (c.pieces != 0) {
      EXPECT_NEAR(area, 1.0f, 1e-6f);
    }
    const auto crack = CrossSquare(c.a, c.b);
    ASSERT_EQ(crack.has_value(), c.crack);
    if (crack) {
      EXPECT_FALSE(Near(crack->first, crack->second.x, crack->second.y));
    }
  }
}

TEST(SmashCutTest, TwoPointsWithinAThousandthMakeNoCutAndNoCrack) {
  CRandomScript script;
  // Both points at the centre (fractions of one half).
  script.Queue({0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u});
  // Then (-0.4, -0.4) to about (0.48, 0.48): the diagonal, and an odd number
  // for the direction.
  script.Queue({0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 1u});
  TSmashCutter cutter;
  cutter.Cut(2);
  EXPECT_EQ(script.DrawCount(), 9u);
  ASSERT_EQ(cutter.GetCracks().size(), 1u);
  ASSERT_EQ(cutter.GetPolygons().size(), 2u);
  // The odd number runs the crack from the second crossing to the first.
  EXPECT_TRUE(Near(cutter.GetCracks()[0].first, 0.5f, 0.5f));
  EXPECT_TRUE(Near(cutter.GetCracks()[0].second, -0.5f, -0.5f));
}

TEST(SmashCutTest, ASeededCutOfEighteenLinesGivesConvexPiecesCoveringTheSquare) {
  for (uint32_t seed : {4357u, 1u, 20240601u}) {
    SCOPED_TRACE(seed);
    vornSDK::Common::GetRandom().Seed(seed);
    TSmashCutter cutter;
    cutter.Cut(18);
    EXPECT_EQ(cutter.GetCracks().size(), 18u);
    EXPECT_GT(cutter.GetPolygons().size(), 18u);
    float area = 0.0f;
    for (const auto& piece : cutter.GetPolygons()) {
      EXPECT_TRUE(IsConvexWithoutRepeats(piece));
      area += Area(piece);
    }
    EXPECT_NEAR(area, 1.0f, 1e-4f);
    for (const auto& [from, to] : cutter.GetCracks()) {
      for (const D3DXVECTOR2& end : {from, to}) {
        EXPECT_NEAR(std::max(std::fabs(end.x), std::fabs(end.y)), 0.5f, 1e-6f);  // on the square's edge
      }
    }
  }
  vornSDK::Common::GetRandom().Seed(4357);
}

}  // namespace
