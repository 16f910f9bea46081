// Draws of the shared generator: the plain draw, against a draw while a test
// script is attached (every draw then takes the slow path). The plain draw
// must stay an index test, a load and an increment.
#include <benchmark/benchmark.h>

#include "Common/vornRandom.h"

using vornSDK::Common::CRandom;

namespace {

void BM_RandomNext(benchmark::State& state) {
  CRandom random(4357);
  for (auto _ : state) benchmark::DoNotOptimize(random.Next());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomNext);

void BM_RandomNextScripted(benchmark::State& state) {
  CRandom random(4357);
  vornSDK::Common::CRandomScript script(random);
  for (auto _ : state) {
    benchmark::DoNotOptimize(random.Next());
    if (script.DrawCount() >= 1u << 16) script.ClearDraws();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomNextScripted);

}  // namespace

BENCHMARK_MAIN();
