#include "d3dx8_mesh_adjacency.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "d3dx8_mesh_object.h"

namespace platform::d3d8 {

namespace {

DWORD Find(std::vector<DWORD>& parent, DWORD v) {
  while (parent[v] != v) v = parent[v] = parent[parent[v]];
  return v;
}

}  // namespace

std::vector<DWORD> PointReps(const std::vector<std::array<float, 3>>& p, float epsilon) {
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
      DWORD ra = Find(parent, byX[i]), rb = Find(parent, byX[j]);
      if (ra != rb) parent[std::max(ra, rb)] = std::min(ra, rb);
    }
  }
  for (DWORD v = 0; v < count; ++v) parent[v] = Find(parent, v);
  return parent;
}

std::vector<DWORD> FaceAdjacency(const std::vector<DWORD>& indices, const std::vector<DWORD>& reps) {
  auto key = [](DWORD a, DWORD b) { return (static_cast<unsigned long long>(a) << 32) | b; };
  std::unordered_map<unsigned long long, std::vector<DWORD>> edges;  // directed edge -> face * 3 + edge
  for (size_t e = 0; e < indices.size(); ++e) {
    DWORD a = reps[indices[e]], b = reps[indices[e - e % 3 + (e % 3 + 1) % 3]];
    if (a != b) edges[key(a, b)].push_back(static_cast<DWORD>(e));
  }
  std::vector<DWORD> adjacency(indices.size(), kNoFace);
  for (int sameWay = 0; sameWay < 2; ++sameWay) {
    for (size_t e = 0; e < indices.size(); ++e) {
      if (adjacency[e] != kNoFace) continue;
      DWORD a = reps[indices[e]], b = reps[indices[e - e % 3 + (e % 3 + 1) % 3]];
      if (a == b) continue;
      auto it = edges.find(sameWay ? key(a, b) : key(b, a));
      if (it == edges.end()) continue;
      for (DWORD other : it->second) {
        if (other / 3 == e / 3 || adjacency[other] != kNoFace) continue;
        adjacency[e] = other / 3;
        adjacency[other] = static_cast<DWORD>(e / 3);
        break;
      }
    }
  }
  return adjacency;
}

}  // namespace platform::d3d8
