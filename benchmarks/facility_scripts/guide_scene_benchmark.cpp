// The extra dungeon guide's first-visit scene played from its call to its
// end by the scripts' scene runner in the headless game: each page
// confirmed as its mark shows, on the recording device with its call log
// off. The figure is the CPU time of one frame on average.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <platform/d3d8_testing.h>

#include <ctime>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"
#include "support/script/script_kit.h"

namespace {

constexpr uint32_t Arrival = 61003;
constexpr uint32_t GuideSeenFlag = 996;

script_kit::ScriptWorld EntranceWorld() {
  script_kit::ScriptWorld world;
  world.figures = {script_kit::Figure(50001, {32, 0, -26})};
  script_kit::WorldFigure arrival = script_kit::Figure(Arrival, {24, 0, -20});
  arrival.triggerKind = 7;
  world.figures.push_back(arrival);
  world.points = {{1, {32, 0, -29}, {0, 0, -1}}};
  return world;
}

void GuideScenePlayed(benchmark::State& state) {
  const script_kit::ScriptWorld world = EntranceWorld();
  vorn_test::HeadlessGame game(world.GameOptions());
  if (!script_kit::EnterWorld(game, world)) {
    state.SkipWithError("the entrance was not entered");
    return;
  }
  *GetFieldManager()->GetFloor() = 0;
  platform::SetD3DCallLogging(false);
  script_kit::RunOptions options;
  double frames = 0, seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The first visit again, the guide back on his place.
    GetEventManager()->SetGlobalFlag(GuideSeenFlag, 0);
    GetEventManager()->GetEventObject(Arrival)->EnableTrigger();
    GetEventManager()->GetEventObject(50001)->Show();
    state.ResumeTiming();
    script_kit::FilingLog log;
    script_kit::SceneRunner runner(game, log);
    const std::clock_t start = std::clock();
    const script_kit::SceneRun run = runner.Start("ExtraMapIn", Arrival, "", options);
    seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    frames += run.frames;
    if (!run.ended) state.SkipWithError(("the scene did not end: " + run.unfinished).c_str());
  }
  platform::SetD3DCallLogging(true);
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["cpu_ms_per_frame"] = frames > 0 ? 1000.0 * seconds / frames : 0.0;
  game.Close();
}
BENCHMARK(GuideScenePlayed)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// The headless game needs the test fixtures' environment (its log folder
// among them), which GoogleTest sets up around its tests: the benchmarks run
// inside one.
TEST(FacilityScriptBenchmark, Runs) { benchmark::RunSpecifiedBenchmarks(); }
