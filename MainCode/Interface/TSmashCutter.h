// The cut of the screen shatter: the unit square (-0.5 to 0.5 in x and y)
// divided along random lines into convex polygons, one crack segment along
// each line. Lives only while a shatter is built.
#pragma once

#include <d3dx8math.h>

#include <cstdint>
#include <list>
#include <optional>
#include <utility>
#include <vector>

using TSmashPolygon = std::vector<D3DXVECTOR2>;
using TSmashSegment = std::pair<D3DXVECTOR2, D3DXVECTOR2>;

// Where the line through a and b crosses the segment from c to d; none when
// they are parallel or the crossing lies outside the segment.
std::optional<D3DXVECTOR2> IntersectLineSegment(const D3DXVECTOR2& a, const D3DXVECTOR2& b, const D3DXVECTOR2& c,
                                                const D3DXVECTOR2& d);

// The pieces of a convex polygon cut by the line through a and b, in edge
// order; empty when the line does not split it. A line through a vertex
// crosses there once, and no piece repeats a point or lacks an area.
std::vector<TSmashPolygon> SplitPolygon(const TSmashPolygon& polygon, const D3DXVECTOR2& a, const D3DXVECTOR2& b);

// The first two distinct points where the line through a and b crosses the
// square's edges, in edge order; none without two.
std::optional<TSmashSegment> CrossSquare(const D3DXVECTOR2& a, const D3DXVECTOR2& b);

class TSmashCutter {
 public:
  // Two points closer than this in both x and y make no line.
  static constexpr float MinimumLine = 0.001f;

  TSmashCutter();

  // `cuts` random lines, each splitting every polygon it crosses (pieces are
  // appended after all polygons were tried) and leaving a crack segment
  // whose direction one more number decides.
  void Cut(int32_t cuts);

  const std::list<TSmashPolygon>& GetPolygons() const { return polygons; }
  const std::vector<TSmashSegment>& GetCracks() const { return cracks; }

 private:
  std::list<TSmashPolygon> polygons;
  std::vector<TSmashSegment> cracks;
};

// A fraction in [0, 1) from the shared generator's next output.
float NextFraction();
