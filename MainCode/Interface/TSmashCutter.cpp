/*
 * Cuts a square into convex pieces along random lines and records one segment per line that
 * crosses the square. Cut draws a line, runs SplitPolygon on every polygon held so far, then asks
 * CrossSquare for the crack. Both rely on the same crossing search, which walks a polygon's edges
 * in order, so pieces keep the winding of the polygon they came from. The lines come from the
 * shared generator, so the order of the draws is part of the result.
 */
#include "Interface/TSmashCutter.h"

#include <cmath>

#include "Common/vornRandom.h"

namespace {

// Crossings closer than this are one point (a line through a vertex meets
// both of its edges there).
constexpr float SamePoint = 1e-6f;
constexpr float NoArea = 1e-9f;

const TSmashPolygon Square = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};

bool Coincide(const D3DXVECTOR2& p, const D3DXVECTOR2& q) {
  return std::fabs(p.x - q.x) <= SamePoint && std::fabs(p.y - q.y) <= SamePoint;
}

struct Crossing {
  D3DXVECTOR2 point;
  // Tells SplitPolygon which vertex to visit first when it walks on from this crossing.
  size_t endVertex;  // the crossed edge's end
};

// The crossings of the polygon's edges in edge order, each point once.
std::vector<Crossing> Crossings(const TSmashPolygon& polygon, const D3DXVECTOR2& a, const D3DXVECTOR2& b) {
  std::vector<Crossing> found;
  const size_t k = polygon.size();
  for (size_t i = 0; i < k; ++i) {
    const size_t end = (i + 1) % k;
    const std::optional<D3DXVECTOR2> at = IntersectLineSegment(a, b, polygon[i], polygon[end]);
    if (!at) continue;
    // Comparing with the latest crossing is enough, since edges that share a vertex are visited
    // one after the other.
    if (!found.empty() && Coincide(found.back().point, *at)) continue;
    found.push_back({*at, end});
  }
  // The last edge closes to the first vertex, where the first edge starts.
  if (found.size() > 1 && Coincide(found.back().point, found.front().point)) found.pop_back();
  return found;
}

// Without repeated points (the closing one too).
TSmashPolygon WithoutRepeats(const TSmashPolygon& points) {
  TSmashPolygon kept;
  for (const D3DXVECTOR2& p : points) {
    if (kept.empty() || !Coincide(kept.back(), p)) kept.push_back(p);
  }
  while (kept.size() > 1 && Coincide(kept.back(), kept.front())) kept.pop_back();
  return kept;
}

// The shoelace sum, signed by winding: the unit square above gives -2, which is why the caller
// takes the absolute value.
float TwiceArea(const TSmashPolygon& polygon) {
  float sum = 0.0f;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const D3DXVECTOR2& p = polygon[i];
    const D3DXVECTOR2& q = polygon[(i + 1) % polygon.size()];
    sum += p.x * q.y - q.x * p.y;
  }
  return sum;
}

}  // namespace

// The factor is close to 1 / 2^32, so an output of 0x80000000 gives about 0.5.
float NextFraction() { return static_cast<float>(vornSDK::Common::GetRandom().Next()) * 2.3283064e-10f; }

std::optional<D3DXVECTOR2> IntersectLineSegment(const D3DXVECTOR2& a, const D3DXVECTOR2& b, const D3DXVECTOR2& c,
                                                const D3DXVECTOR2& d) {
  const D3DXVECTOR2 lineDirection = a - b;
  const D3DXVECTOR2 edge = d - c;
  const float den = edge.x * lineDirection.y - edge.y * lineDirection.x;
  if (den == 0.0f) return std::nullopt;
  // Solves for the position along the edge with 2D cross products. For the vertical line x = 0.1
  // and the edge from (-0.5, 0.5) to (0.5, 0.5), t is 0.6 and the crossing (0.1, 0.5). Only t is
  // bounded, so the line runs on beyond a and b. Both ends count, so a line through a vertex meets
  // both of its edges.
  const float t = ((a.x - c.x) * lineDirection.y - (a.y - c.y) * lineDirection.x) / den;
  if (t < 0.0f || t > 1.0f) return std::nullopt;
  return c + edge * t;
}

std::vector<TSmashPolygon> SplitPolygon(const TSmashPolygon& polygon, const D3DXVECTOR2& a, const D3DXVECTOR2& b) {
  const std::vector<Crossing> crossings = Crossings(polygon, a, b);
  if (crossings.size() < 2) return {};
  std::vector<TSmashPolygon> pieces;
  const size_t k = polygon.size();
  // Each piece runs from one crossing along the vertices to the next, and the cut itself closes
  // it. On the square, the line x = 0.1 crosses at (0.1, 0.5) and (0.1, -0.5): the first piece
  // takes vertices 2 and 3, the second 0 and 1.
  for (size_t j = 0; j < crossings.size(); ++j) {
    const Crossing& first = crossings[j];
    const Crossing& second = crossings[(j + 1) % crossings.size()];
    TSmashPolygon piece{first.point};
    for (size_t v = first.endVertex; v != second.endVertex; v = (v + 1) % k) piece.push_back(polygon[v]);
    piece.push_back(second.point);
    // A cut through a vertex adds it twice, once as the crossing and once as a polygon vertex.
    piece = WithoutRepeats(piece);
    // A line along an edge leaves a sliver without area: not a piece.
    if (piece.size() >= 3 && std::fabs(TwiceArea(piece)) > NoArea) pieces.push_back(std::move(piece));
  }
  // A line along an edge leaves one real piece, the polygon itself, which counts as not split.
  if (pieces.size() < 2) return {};
  return pieces;
}

std::optional<TSmashSegment> CrossSquare(const D3DXVECTOR2& a, const D3DXVECTOR2& b) {
  const std::vector<Crossing> crossings = Crossings(Square, a, b);
  if (crossings.size() < 2) return std::nullopt;
  return TSmashSegment(crossings[0].point, crossings[1].point);
}

TSmashCutter::TSmashCutter() { polygons.push_back(Square); }

void TSmashCutter::Cut(int32_t cuts) {
  for (int32_t n = 0; n < cuts; ++n) {
    D3DXVECTOR2 a, b;
    // One draw per statement fixes the order of the four numbers. Both points fall inside the
    // square: a fraction of 0.75 gives 0.2 for a and 0.24 for b.
    a.x = 0.8f * NextFraction() - 0.4f;
    a.y = 0.8f * NextFraction() - 0.4f;
    b.x = 0.96f * NextFraction() - 0.48f;
    b.y = 0.96f * NextFraction() - 0.48f;
    // A line given up here is not drawn again, so it still uses up one of the cuts.
    if (std::fabs(a.x - b.x) < MinimumLine && std::fabs(a.y - b.y) < MinimumLine) continue;

    // New pieces wait in their own list so that this loop does not test them against the line that
    // made them. Later lines do cut them: two lines that cross inside the square leave four
    // polygons.
    std::list<TSmashPolygon> added;
    for (auto it = polygons.begin(); it != polygons.end();) {
      std::vector<TSmashPolygon> pieces = SplitPolygon(*it, a, b);
      if (pieces.empty()) {
        ++it;
        continue;
      }
      for (TSmashPolygon& piece : pieces) added.push_back(std::move(piece));
      it = polygons.erase(it);
    }
    polygons.splice(polygons.end(), added);

    // Measured against the whole square, so a crack runs from border to border across earlier
    // cuts.
    const std::optional<TSmashSegment> crack = CrossSquare(a, b);
    if (!crack) continue;
    // TSmashCrack travels from the second point to the first, so swapping them reverses the
    // streak.
    const bool forward = vornSDK::Common::GetRandom().Next() % 2 == 0;
    cracks.push_back(forward ? *crack : TSmashSegment(crack->second, crack->first));
  }
}
