// One event update of the later square: 24 people of the person model, each
// on Dain soldier 2's route of 44 commands (walks along a line of points,
// stands, vanishes, comes out of another doorway), the hero out of their
// way. The figure is the CPU time of one TEventManager::Update.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <platform/d3d8_testing.h>

#include <ctime>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Town/StreetStages.h"
#include "support/script/script_kit.h"

namespace {

constexpr uint32_t People = 24;
constexpr uint32_t RouteOwner = 52005;

script_kit::ScriptWorld Square() {
  script_kit::ScriptWorld world;
  for (uint32_t k = 0; k < People; ++k) {
    world.figures.push_back(
        script_kit::Figure(52100 + k, {22.0f + 1.5f * static_cast<float>(k % 12), 0, -38.0f - 2.0f * (k / 12)}));
  }
  for (uint32_t id = 2000; id <= 2022; ++id) {
    const float k = static_cast<float>(id - 2000);
    world.points.push_back({id, {22.0f + 1.6f * (k < 18 ? k : 17.0f), 0, k < 18 ? -42.0f : -44.0f - (k - 18)},
                            {1, 0, 0}});
  }
  world.start = {0, {32, 0, -20}, {0, 0, 1}};
  return world;
}

void StreetRouteUpdate(benchmark::State& state) {
  const script_kit::ScriptWorld world = Square();
  vorn_test::HeadlessGame game(world.GameOptions());
  if (!script_kit::EnterWorld(game, world)) {
    state.SkipWithError("the square was not entered");
    return;
  }
  {
    niseScript::ScriptRun run("Befor_Town");
    for (uint32_t k = 0; k < People; ++k) {
      niseScript::town::PutLaterStageRoute(RouteOwner, *GetEventManager()->GetEventObject(52100 + k));
    }
  }
  platform::SetD3DCallLogging(false);
  game.Step(40);  // everyone under way
  TEventManager& events = *GetEventManager();
  double seconds = 0, updates = 0;
  for (auto _ : state) {
    const std::clock_t start = std::clock();
    for (int k = 0; k < 200; ++k) events.Update();
    seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    updates += 200;
    state.PauseTiming();
    game.Step(1);
    state.ResumeTiming();
  }
  platform::SetD3DCallLogging(true);
  state.counters["cpu_ms_per_update"] = updates > 0 ? 1000.0 * seconds / updates : 0.0;
  game.Close();
}
BENCHMARK(StreetRouteUpdate)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// The headless game needs the test fixtures' environment (its log folder
// among them), which GoogleTest sets up around its tests: the benchmarks run
// inside one.
TEST(StreetRouteBenchmark, Runs) { benchmark::RunSpecifiedBenchmarks(); }
