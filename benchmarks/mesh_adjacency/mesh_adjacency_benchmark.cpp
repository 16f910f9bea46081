// PointReps over 40,000 vertices with coordinates of 1 to 1000: at an epsilon
// far below the floats' spacing there (1e-20, where every point is its own),
// and at one a little above it. Both stay linear in the vertices.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "d3dx8_mesh_adjacency.h"

namespace {

std::vector<std::array<float, 3>> SpreadPositions(int count) {
  uint32_t state = 29;
  auto coordinate = [&] {
    state = state * 1664525u + 1013904223u;
    return 1.0f + static_cast<float>(state >> 8) * (999.0f / (1u << 24));
  };
  std::vector<std::array<float, 3>> positions(static_cast<size_t>(count));
  for (auto& p : positions) p = {coordinate(), coordinate(), coordinate()};
  return positions;
}

void BM_PointReps(benchmark::State& state, float epsilon) {
  const auto positions = SpreadPositions(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::d3d8::PointReps(positions, epsilon));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_CAPTURE(BM_PointReps, FarBelowTheSpacing, 1e-20f)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PointReps, AboveTheSpacing, 1e-4f)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
