// Both steps run in time linear in the mesh: points are found through a table
// of exact positions and, with an epsilon, a grid of cells a little wider than
// it and never narrower than the spacing of the floats on the axis (closer
// coordinates are equal); edges are filed by the points they join. The
// answers are those of comparing every pair of vertices and every pair of
// edges in order.
#include "d3dx8_mesh_adjacency.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "d3dx8_key_numbering.h"
#include "d3dx8_mesh_object.h"

namespace platform::d3d8 {

namespace {

// The tables' "absent" marks the vertices and edges of no group as well.
static_assert(KeyNumbering<std::array<int64_t, 3>>::kAbsent == kNoFace);

DWORD Find(std::vector<DWORD>& parent, DWORD v) {
  while (parent[v] != v) v = parent[v] = parent[parent[v]];
  return v;
}

// The smaller root becomes the parent, so each group's root is its smallest
// vertex whatever order the pairs are joined in.
void Join(std::vector<DWORD>& parent, DWORD a, DWORD b) {
  DWORD ra = Find(parent, a), rb = Find(parent, b);
  if (ra != rb) parent[std::max(ra, rb)] = std::min(ra, rb);
}

// Whether two positions count as one point. Written as the comparisons have
// always been made: a NaN difference passes on y and z, never on x.
bool Within(const std::array<float, 3>& a, const std::array<float, 3>& b, float epsilon) {
  return std::abs(b[0] - a[0]) <= epsilon && !(std::abs(b[1] - a[1]) > epsilon) &&
         !(std::abs(b[2] - a[2]) > epsilon);
}

bool Finite(const std::array<float, 3>& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// A position's bits, both zeros alike, so that equal positions have one key.
std::array<uint32_t, 3> ExactKey(const std::array<float, 3>& p) {
  std::array<uint32_t, 3> key{};
  for (int axis = 0; axis < 3; ++axis) {
    uint32_t bits = 0;
    if (p[axis] != 0.0f) std::memcpy(&bits, &p[axis], sizeof bits);
    key[axis] = bits;
  }
  return key;
}

// The cell of a coordinate. The cells are wider than epsilon by more than any
// rounding of the difference or of the division, so two coordinates within
// epsilon lie in the same or neighbouring cells; far out, where such rounding
// could matter, coordinates within epsilon are equal and share their cell.
int64_t Cell(float coordinate, double width) {
  constexpr double kLimit = 4.0e18;
  return static_cast<int64_t>(std::clamp(std::floor(static_cast<double>(coordinate) / width), -kLimit, kLimit));
}

// Members of each number's group, in ascending order, as one array and the
// offset of each group in it.
struct Groups {
  std::vector<DWORD> start;    // group -> first member; one more at the end
  std::vector<DWORD> members;

  Groups(const std::vector<DWORD>& groupOf, size_t groups) : start(groups + 1, 0) {
    for (DWORD g : groupOf)
      if (g != kNoFace) ++start[g + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    members.resize(start.back());
    std::vector<DWORD> next(start.begin(), start.end() - 1);
    for (size_t i = 0; i < groupOf.size(); ++i)
      if (groupOf[i] != kNoFace) members[next[groupOf[i]]++] = static_cast<DWORD>(i);
  }
};

// The cells' width on each axis: a little more than epsilon, and at least the
// distance between neighbouring floats just below the axis's largest
// coordinate. Narrower cells would part no more points, but the cell numbers
// of large coordinates would run into Cell's clamp, and points far apart
// would share one cell and be compared pair by pair (an epsilon of 1e-20 on
// coordinates of 1 to 1000). So no cell number passes 2^24.
std::array<double, 3> CellWidths(const std::vector<std::array<float, 3>>& p, const std::vector<DWORD>& points,
                                 float epsilon) {
  const double least = std::max(static_cast<double>(epsilon), static_cast<double>(FLT_MIN)) * (1.0 + 1.0 / 256);
  std::array<float, 3> largest{};
  for (DWORD v : points)
    for (int axis = 0; axis < 3; ++axis) largest[axis] = std::max(largest[axis], std::abs(p[v][axis]));
  std::array<double, 3> widths{};
  for (int axis = 0; axis < 3; ++axis) {
    const double spacing = largest[axis] - static_cast<double>(std::nextafter(largest[axis], 0.0f));
    widths[axis] = std::max(least, spacing);
  }
  return widths;
}

// Whether a coordinate lies within epsilon of the lower and of the upper side
// of its cell: a point of a neighbouring cell within epsilon of it lies
// across such a side. The band is wider than epsilon by more than the
// rounding of the cell's sides (cell numbers stay below 2^25).
std::array<bool, 2> NearSides(float coordinate, int64_t cell, double width, float epsilon) {
  const double band = static_cast<double>(epsilon) + width * 0x1p-20;
  const double low = static_cast<double>(cell) * width;
  return {coordinate - low <= band, low + width - coordinate <= band};
}

// Joins the distinct points (one vertex for each exact position) that lie
// within epsilon: each with the points of its own cell and of the thirteen
// neighbouring cells that come after it, so every neighbouring pair once, and
// of those only the cells across the sides it lies near.
void JoinNeighbours(const std::vector<std::array<float, 3>>& p, const std::vector<DWORD>& points, float epsilon,
                    std::vector<DWORD>& parent) {
  const std::array<double, 3> width = CellWidths(p, points, epsilon);
  using CellKey = std::array<int64_t, 3>;
  std::vector<CellKey> cellOf(points.size());
  KeyNumbering<CellKey> cells(points.size());
  std::vector<DWORD> groupOf(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const auto& q = p[points[i]];
    cellOf[i] = {Cell(q[0], width[0]), Cell(q[1], width[1]), Cell(q[2], width[2])};
    groupOf[i] = cells.Number(cellOf[i]);
  }
  const Groups members(groupOf, cells.Count());
  for (size_t i = 0; i < points.size(); ++i) {
    const DWORD a = points[i];
    const CellKey& c = cellOf[i];
    std::array<std::array<bool, 2>, 3> near;
    for (int axis = 0; axis < 3; ++axis) near[axis] = NearSides(p[a][axis], c[axis], width[axis], epsilon);
    auto across = [&](int axis, int d) { return d == 0 || near[axis][d > 0 ? 1 : 0]; };
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          const bool own = dx == 0 && dy == 0 && dz == 0;
          if (!own && (dx < 0 || (dx == 0 && (dy < 0 || (dy == 0 && dz < 0))))) continue;
          if (!across(0, dx) || !across(1, dy) || !across(2, dz)) continue;
          const DWORD g = own ? groupOf[i] : cells.Find({c[0] + dx, c[1] + dy, c[2] + dz});
          if (g == kNoFace) continue;
          for (DWORD m = members.start[g]; m < members.start[g + 1]; ++m) {
            if (own && members.members[m] <= i) continue;
            const DWORD b = points[members.members[m]];
            if (Within(p[a], p[b], epsilon)) Join(parent, a, b);
          }
        }
  }
}

}  // namespace

std::vector<DWORD> PointReps(const std::vector<std::array<float, 3>>& p, float epsilon) {
  const DWORD count = static_cast<DWORD>(p.size());
  std::vector<DWORD> parent(count);
  std::iota(parent.begin(), parent.end(), 0u);
  // Equal positions are one point (they lie within any epsilon of each other).
  std::vector<DWORD> points, notFinite;
  // Most positions are shared by several vertices: the table starts small.
  KeyNumbering<std::array<uint32_t, 3>> exact(count / 4);
  for (DWORD v = 0; v < count; ++v) {
    if (!Finite(p[v])) {
      notFinite.push_back(v);
      continue;
    }
    // The first vertex of a position stays a root until the neighbours are
    // joined; each later one hangs straight under it.
    const DWORD point = exact.Number(ExactKey(p[v]));
    if (point == points.size())
      points.push_back(v);
    else
      parent[v] = points[point];
  }
  if (epsilon > 0.0f) JoinNeighbours(p, points, epsilon, parent);
  // A coordinate that is infinite or not a number has no cell; such vertices
  // (there are none in sound meshes) are compared with every other.
  for (DWORD a : notFinite)
    for (DWORD b = 0; b < count; ++b)
      if (b != a && Within(p[a], p[b], epsilon)) Join(parent, a, b);
  for (DWORD v = 0; v < count; ++v) parent[v] = Find(parent, v);
  return parent;
}

std::vector<DWORD> FaceAdjacency(const std::vector<DWORD>& indices, const std::vector<DWORD>& reps) {
  // The points each edge runs from and to.
  const size_t n = indices.size() - indices.size() % 3;
  std::vector<DWORD> from(n), to(n);
  for (size_t f = 0; f < n; f += 3) {
    const DWORD p0 = reps[indices[f]], p1 = reps[indices[f + 1]], p2 = reps[indices[f + 2]];
    from[f] = p0, from[f + 1] = p1, from[f + 2] = p2;
    to[f] = p1, to[f + 1] = p2, to[f + 2] = p0;
  }
  // The directed edges (between two distinct points) filed by the point they
  // start from, then ordered by the point they run to and by edge number, as
  // (to << 32 | edge): the edges between two points in ascending order.
  std::vector<DWORD> start(reps.size() + 1, 0);
  for (size_t e = 0; e < n; ++e)
    if (from[e] != to[e]) ++start[from[e] + 1];
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<uint64_t> edges(start.back());
  {
    std::vector<DWORD> fill(start.begin(), start.end() - 1);
    for (size_t e = 0; e < n; ++e)
      if (from[e] != to[e]) edges[fill[from[e]]++] = static_cast<uint64_t>(to[e]) << 32 | e;
  }
  for (size_t a = 0; a + 1 < start.size(); ++a)
    if (start[a + 1] - start[a] > 1) std::sort(edges.begin() + start[a], edges.begin() + start[a + 1]);
  // Where the unpaired edges between two points may start, kept at the first
  // of them: edges are only ever paired, so the paired ones at the front are
  // skipped once.
  std::vector<DWORD> firstOpen(edges.size());
  std::iota(firstOpen.begin(), firstOpen.end(), 0u);

  std::vector<DWORD> adjacency(indices.size(), kNoFace);
  auto open = [&](uint64_t edge) { return adjacency[static_cast<DWORD>(edge)] == kNoFace; };
  for (int sameWay = 0; sameWay < 2; ++sameWay) {
    for (size_t e = 0; e < n; ++e) {
      const DWORD a = from[e], b = to[e];
      if (adjacency[e] != kNoFace || a == b) continue;
      const DWORD from = sameWay ? a : b, to = sameWay ? b : a;
      const auto end = edges.begin() + start[from + 1];
      const auto run = std::lower_bound(edges.begin() + start[from], end, static_cast<uint64_t>(to) << 32);
      auto same = [&](auto it) { return it != end && (*it >> 32) == to; };
      if (!same(run)) continue;
      DWORD& first = firstOpen[run - edges.begin()];
      while (same(edges.begin() + first) && !open(edges[first])) ++first;
      for (auto it = edges.begin() + first; same(it); ++it) {
        const DWORD other = static_cast<DWORD>(*it);
        if (other / 3 == e / 3 || !open(*it)) continue;
        adjacency[e] = other / 3;
        adjacency[other] = static_cast<DWORD>(e / 3);
        break;
      }
    }
  }
  return adjacency;
}

}  // namespace platform::d3d8
