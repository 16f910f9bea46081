// The second dream played from its call to the night street's town loop by
// the scripts' scene runner in the headless game: each page confirmed as its
// mark shows, the fast button held, on the recording device with its call
// log off. The figure is the CPU time of one frame on average.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <platform/d3d8_testing.h>
#include <stdlib.h>
#include <windows.h>

#include <ctime>

#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "support/script/script_kit.h"

namespace {

script_kit::ScriptWorld DreamWorld() {
  script_kit::ScriptWorld world;
  world.map = "dream_01.bmap";
  world.start = {0, {10, 0, -17}, {0, 0, -1}};
  world.figures = {script_kit::Figure(50001, {3.3f, 0, -22.6f}), script_kit::Figure(50002, {3.8f, 0, -21.5f}),
                   script_kit::Figure(50003, {9.5f, 0, -20.0f})};
  world.points = {{2, {5.4f, 0, -22.2f}, {-1, 0, 0.1f}}, {3, {3.8f, 0, -21.5f}, {0.2f, 0, 1}}};
  return world;
}

bool OnTheNightStreet() {
  TFieldManager& field = *GetFieldManager();
  return field.GetCurrentField() != nullptr && field.GetCurrentField()->mapFile == "hus00f_07_00.bmap";
}

void SecondDreamPlayed(benchmark::State& state) {
  const script_kit::ScriptWorld world = DreamWorld();
  vorn_test::HeadlessGame game(world.GameOptions());
  if (!script_kit::EnterWorld(game, world)) {
    state.SkipWithError("the dream's map was not entered");
    return;
  }
  platform::SetD3DCallLogging(false);
  script_kit::RunOptions options;
  options.fast = true;
  options.frameCap = 1;
  double frames = 0, seconds = 0;
  for (auto _ : state) {
    script_kit::FilingLog log;
    script_kit::SceneRunner runner(game, log);
    const std::clock_t start = std::clock();
    runner.Start("Dream_01", 0, "", options);
    int played = 1;
    while (!OnTheNightStreet() && played < 5000) {
      runner.Play(options);
      ++played;
    }
    seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    frames += played;
    state.PauseTiming();
    if (!OnTheNightStreet()) state.SkipWithError("the dream did not end on the night street");
    // Back into the dream for the next run.
    GetEventManager()->RequestScene({SceneLeaveField, "", 0});
    game.Step(1);
    GetEventManager()->RequestScene({SceneTown, world.map, 0});
    game.Step(3);
    state.ResumeTiming();
  }
  platform::SetD3DCallLogging(true);
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["cpu_ms_per_frame"] = frames > 0 ? 1000.0 * seconds / frames : 0.0;
  game.Close();
}
BENCHMARK(SecondDreamPlayed)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
