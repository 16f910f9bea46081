// The library mesh's adjacency over a table of meshes, welded and unwelded,
// at epsilon 0 and above: the point representatives and the faces across each
// edge must be those of the first implementation (kept here as the reference:
// sort by x, scan forward while x lies within epsilon, join pair by pair),
// representatives and pairings chosen alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "d3dx8_mesh_adjacency.h"
#include "mesh_fixture.h"

namespace {

using Positions = std::vector<std::array<float, 3>>;
using vorn_test::kNone;

DWORD Root(std::vector<DWORD>& parent, DWORD v) {
  while (parent[v] != v) v = parent[v] = parent[parent[v]];
  return v;
}

std::vector<DWORD> ReferencePointReps(const Positions& p, float epsilon) {
  const DWORD count = static_cast<DWORD>(p.size());
  std::vector<DWORD> byX(count), parent(count);
  std::iota(byX.begin(), byX.end(), 0u);
  std::iota(parent.begin(), parent.end(), 0u);
  std::stable_sort(byX.begin(), byX.end(), [&](DWORD a, DWORD b) { return p[a][0] < p[b][0]; });
  for (DWORD i = 0; i < count; ++i) {
    const auto& a = p[byX[i]];
    for (DWORD j = i + 1; j < count && p[byX[j]][0] - a[0] <= epsilon; ++j) {
      const auto& b = p[byX[j]];
      if (std::abs(b[1] - a[1]) > epsilon || std::abs(b[2] - a[2]) > epsilon) continue;
      DWORD ra = Root(parent, byX[i]), rb = Root(parent, byX[j]);
      if (ra != rb) parent[std::max(ra, rb)] = std::min(ra, rb);
    }
  }
  for (DWORD v = 0; v < count; ++v) parent[v] = Root(parent, v);
  return parent;
}

std::vector<DWORD> ReferenceAdjacency(const std::vector<DWORD>& indices, const std::vector<DWORD>& reps) {
  auto key = [](DWORD a, DWORD b) { return (static_cast<unsigned long long>(a) << 32) | b; };
  auto next = [](size_t e) { return e - e % 3 + (e % 3 + 1) % 3; };
  std::unordered_map<unsigned long long, std::vector<DWORD>> edges;
  for (size_t e = 0; e < indices.size(); ++e) {
    DWORD a = reps[indices[e]], b = reps[indices[next(e)]];
    if (a != b) edges[key(a, b)].push_back(static_cast<DWORD>(e));
  }
  std::vector<DWORD> adjacency(indices.size(), kNone);
  for (int sameWay = 0; sameWay < 2; ++sameWay) {
    for (size_t e = 0; e < indices.size(); ++e) {
      if (adjacency[e] != kNone) continue;
      DWORD a = reps[indices[e]], b = reps[indices[next(e)]];
      if (a == b) continue;
      auto it = edges.find(sameWay ? key(a, b) : key(b, a));
      if (it == edges.end()) continue;
      for (DWORD other : it->second) {
        if (other / 3 == e / 3 || adjacency[other] != kNone) continue;
        adjacency[e] = other / 3;
        adjacency[other] = static_cast<DWORD>(e / 3);
        break;
      }
    }
  }
  return adjacency;
}

struct Shape {
  Positions positions;
  std::vector<DWORD> indices;
};

// A fixed sequence of numbers, the same on every run.
struct Sequence {
  uint32_t state;
  uint32_t Next(uint32_t below) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % below;
  }
};

// Unit boxes side by side on a grid, so that neighbours share their corners'
// positions and every column of boxes shares its x values. Welded: eight
// corners a box; unwelded: three vertices a face.
Shape Boxes(int columns, int rows, int layers, bool welded) {
  Shape shape;
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < layers; ++j)
      for (int k = 0; k < rows; ++k) {
        std::array<std::array<float, 3>, 8> corner;
        for (int c = 0; c < 8; ++c) corner[c] = {float(i + (c & 1)), float(j + (c >> 1 & 1)), -float(k + (c >> 2 & 1))};
        const DWORD base = static_cast<DWORD>(shape.positions.size());
        if (welded) shape.positions.insert(shape.positions.end(), corner.begin(), corner.end());
        for (const auto& q : quads)
          for (int t : {q[0], q[1], q[2], q[0], q[2], q[3]}) {
            if (welded) {
              shape.indices.push_back(base + static_cast<DWORD>(t));
            } else {
              shape.indices.push_back(static_cast<DWORD>(shape.positions.size()));
              shape.positions.push_back(corner[t]);
            }
          }
      }
  return shape;
}

// The vertices numbered in another order, so that the smallest number of a
// point is not the first in x.
Shape Renumbered(Shape shape, uint32_t seed) {
  std::vector<DWORD> to(shape.positions.size());
  std::iota(to.begin(), to.end(), 0u);
  Sequence s{seed};
  for (size_t i = to.size(); i > 1; --i) std::swap(to[i - 1], to[s.Next(static_cast<uint32_t>(i))]);
  Positions moved(shape.positions.size());
  for (size_t v = 0; v < to.size(); ++v) moved[to[v]] = shape.positions[v];
  shape.positions = moved;
  for (DWORD& i : shape.indices) i = to[i];
  return shape;
}

// Every vertex moved by up to 1.6 steps on each axis.
Shape Jittered(Shape shape, float step, uint32_t seed) {
  const float moves[] = {-1.6f, -1.0f, -0.9f, -0.4f, 0.0f, 0.0f, 0.4f, 0.9f, 1.0f, 1.6f};
  Sequence s{seed};
  for (auto& p : shape.positions)
    for (float& c : p) c += moves[s.Next(10)] * step;
  return shape;
}

// Points along x apart by a little less or a little more than epsilon, joined
// into a strip of triangles; numbered backwards, so a chain's smallest number
// is its last point.
Shape Chain(float epsilon) {
  Shape shape;
  const float gaps[] = {0.5f, 0.99f, 1.0f, 1.01f, 0.3f, 2.0f, 0.999f, 0.0f, 1.5f, 0.7f};
  float x = -3.0f;
  for (int i = 0; i < 40; ++i) {
    shape.positions.push_back({x, 0.0f, 0.0f});
    shape.positions.push_back({x, 1.0f, float(i % 3) * epsilon * 0.5f});
    x += gaps[i % 10] * epsilon;
  }
  const DWORD n = static_cast<DWORD>(shape.positions.size());
  std::reverse(shape.positions.begin(), shape.positions.end());
  for (DWORD i = 0; i + 3 < n; i += 2) shape.indices.insert(shape.indices.end(), {n - 1 - i, n - 3 - i, n - 2 - i});
  return shape;
}

// Faces with a repeated corner, faces collapsed onto a line or a point, a face
// twice, an edge of four faces, neighbours wound the same way and the other,
// positive and negative zero, coordinates exactly one epsilon apart and one
// float more, large coordinates a few floats apart, and a vertex without a
// face.
Shape Awkward(float epsilon) {
  const float e = epsilon, above = std::nextafter(epsilon, 1.0f), big = 4096.0f;
  Shape shape;
  shape.positions = {{0, 0, 0},   {1, 0, 0},  {1, 1, 0},  {0, 1, 0},  {-0.0f, 0, -0.0f}, {1, 0, 0},
                     {1, 0, 1},   {0, 0, 1},  {e, 0, 0},  {above, 1, 0}, {0, e, 0},    {0, 0, above},
                     {big, 0, 0}, {std::nextafter(big, 5000.0f), 0, 0}, {big, 1, 0}, {big, 0, 1},
                     {-1, -1, -1}, {-1 - e, -1, -1}, {-1, -1 + e, -1 - e}, {5, 5, 5}};
  shape.indices = {0,  1,  1,  2,  2,  2,  0,  1,  2,  0,  2,  3,  4,  2,  5,  0,  1,  2,  1,  0, 6,
                   4,  5,  7,  0,  1,  7,  1,  0,  7,  8,  9,  10, 11, 8,  9,  12, 13, 14, 13, 12, 15,
                   14, 13, 15, 16, 17, 18, 18, 17, 16, 17, 16, 0,  4,  8,  0};
  return shape;
}

// Vertices on a lattice half an epsilon apart inside a small box, so that most
// share their x with many others and many lie within epsilon of each other,
// joined at random.
Shape Cloud(float epsilon, uint32_t seed) {
  Shape shape;
  Sequence s{seed};
  const float step = epsilon > 0 ? epsilon * 0.5f : 0.25f;
  for (int v = 0; v < 3000; ++v)
    shape.positions.push_back({float(s.Next(12)) * step, float(s.Next(6)) * step, -float(s.Next(40)) * step});
  for (int f = 0; f < 4000; ++f)
    for (int k = 0; k < 3; ++k) shape.indices.push_back(s.Next(3000));
  return shape;
}

// Vertices spread over coordinates of 1 to 1000, some at a position taken
// before, some a float or two beside one on an axis, joined at random.
Shape Spread(uint32_t seed) {
  Shape shape;
  Sequence s{seed};
  auto coordinate = [&] { return 1.0f + static_cast<float>(s.Next(1u << 20)) * (999.0f / (1u << 20)); };
  for (int v = 0; v < 3000; ++v) {
    if (v > 0 && s.Next(3) == 0) {
      std::array<float, 3> q = shape.positions[s.Next(static_cast<uint32_t>(v))];
      float& moved = q[s.Next(3)];
      for (uint32_t step = s.Next(3); step > 0; --step) moved = std::nextafter(moved, 2000.0f);
      shape.positions.push_back(q);
    } else {
      shape.positions.push_back({coordinate(), coordinate(), coordinate()});
    }
  }
  for (int f = 0; f < 4000; ++f)
    for (int k = 0; k < 3; ++k) shape.indices.push_back(s.Next(3000));
  return shape;
}

// Positions that are not numbers or are infinite on y or z.
Shape NotFinite() {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  Shape shape;
  shape.positions = {{0, 0, 0}, {0, nan, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, inf}, {0, 0, inf}, {0, 1, -inf},
                     {0, 0, 0}, {1, nan, nan}, {1, 2, 3}, {0, inf, 0}};
  shape.indices = {0, 3, 2, 1, 3, 2, 4, 3, 2, 5, 2, 3, 6, 7, 8, 9, 8, 10, 10, 2, 0};
  return shape;
}

struct Case {
  std::string name;
  Shape shape;
  float epsilon;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // 1e-20 lies far below the spacing of the floats of most shapes.
  for (float epsilon : {0.0f, 1e-20f, 1e-4f, 0.01f, 0.25f, 1.0f}) {
    std::ostringstream name;
    name << " at " << epsilon;  // 1e-20 written as such
    const std::string at = name.str();
    const float step = epsilon > 0 ? epsilon : 0.01f;
    cases.push_back({"welded boxes" + at, Boxes(5, 4, 3, true), epsilon});
    cases.push_back({"unwelded boxes" + at, Boxes(5, 4, 3, false), epsilon});
    cases.push_back({"unwelded boxes renumbered" + at, Renumbered(Boxes(4, 4, 2, false), 7), epsilon});
    cases.push_back({"welded boxes nudged" + at, Jittered(Renumbered(Boxes(3, 3, 2, true), 3), step, 11), epsilon});
    cases.push_back({"unwelded boxes nudged" + at, Jittered(Boxes(3, 3, 2, false), step, 5), epsilon});
    cases.push_back({"unwelded boxes nudged by a little" + at, Jittered(Boxes(3, 2, 2, false), step * 0.3f, 9),
                     epsilon});
    cases.push_back({"chain" + at, Chain(step), epsilon});
    cases.push_back({"awkward faces" + at, Awkward(step), epsilon});
    cases.push_back({"cloud" + at, Cloud(epsilon, 13), epsilon});
    cases.push_back({"spread" + at, Spread(17), epsilon});
    cases.push_back({"not finite" + at, NotFinite(), epsilon});
  }
  return cases;
}

TEST(MeshAdjacencySteps, SameRepresentativesAndPairingsAsTheFirstImplementation) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<DWORD> expected = ReferencePointReps(c.shape.positions, c.epsilon);
    const std::vector<DWORD> reps = platform::d3d8::PointReps(c.shape.positions, c.epsilon);
    ASSERT_EQ(reps.size(), expected.size());
    for (size_t v = 0; v < reps.size(); ++v) ASSERT_EQ(reps[v], expected[v]) << "vertex " << v;
    EXPECT_EQ(platform::d3d8::FaceAdjacency(c.shape.indices, reps), ReferenceAdjacency(c.shape.indices, expected));
  }
}

// What the table's meshes must show besides agreeing with the reference:
// that they weld and pair at all.
TEST(MeshAdjacencySteps, TheTableWeldsAndPairs) {
  const Shape boxes = Boxes(5, 4, 3, false);
  auto points = [](const std::vector<DWORD>& reps) {
    return std::count_if(reps.begin(), reps.end(), [&, v = DWORD{0}](DWORD r) mutable { return r == v++; });
  };
  EXPECT_EQ(points(ReferencePointReps(boxes.positions, 0.0f)), 6 * 5 * 4);
  EXPECT_EQ(points(ReferencePointReps(boxes.positions, 1.0f)), 1);
  const std::vector<DWORD> adjacency = ReferenceAdjacency(boxes.indices, ReferencePointReps(boxes.positions, 0.0f));
  EXPECT_EQ(std::count(adjacency.begin(), adjacency.end(), kNone), 0);
  // A chain welds through its links: the first point (the last number) is
  // represented by the third or a later one, 1.49 epsilon away or more.
  const Shape chain = Chain(0.01f);
  const std::vector<DWORD> reps = ReferencePointReps(chain.positions, 0.01f);
  EXPECT_LE(reps.back(), chain.positions.size() - 5);
  EXPECT_LT(points(reps), static_cast<long>(chain.positions.size()) / 2);
}

class MeshAdjacencyTable : public vorn_test::MeshTest {};

// The same through the mesh's own call, over its vertex and index buffers.
TEST_F(MeshAdjacencyTable, GenerateAdjacencyAnswersAsTheFirstImplementation) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ID3DXMesh* mesh = Make(c.shape.positions, c.shape.indices);
    ASSERT_NE(mesh, nullptr);
    std::vector<DWORD> adjacency(c.shape.indices.size(), 0xDEADu);
    ASSERT_EQ(mesh->GenerateAdjacency(c.epsilon, adjacency.data()), D3D_OK);
    EXPECT_EQ(adjacency,
              ReferenceAdjacency(c.shape.indices, ReferencePointReps(c.shape.positions, c.epsilon)));
  }
}

}  // namespace
