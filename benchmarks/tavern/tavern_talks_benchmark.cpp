// 1,000 talks with the tavern's veteran, each played to its end by the
// scripts' scene runner (every page confirmed as its mark shows, the fast
// button held, the menu's first option) on the sample's tavern map, on the
// recording device with its call log off. The figures are the CPU time of a
// frame on average and the heap in use after 10 talks and after all 1,000:
// what a talk leaves behind (its commands, figures and menu) must be freed
// once newer talks have played, so the heap stops growing.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <malloc.h>
#include <platform/d3d8_testing.h>
#include <stdlib.h>
#include <windows.h>

#include <ctime>

#include "Event/TEventManager.h"
#include "support/script/script_kit.h"

namespace {

constexpr int Talks = 1000;
constexpr int FirstTalks = 10;

double HeapInUseKb() { return static_cast<double>(mallinfo2().uordblks) / 1024.0; }

script_kit::ScriptWorld Tavern() {
  script_kit::ScriptWorld world;
  world.map = "hus00f_01_00.bmap";
  world.figures = {script_kit::Figure(50006, {28, 0, -32})};
  return world;
}

void VeroTalksPlayed(benchmark::State& state) {
  const script_kit::ScriptWorld world = Tavern();
  vorn_test::HeadlessGame game(world.GameOptions());
  if (!script_kit::EnterWorld(game, world)) {
    state.SkipWithError("the tavern was not entered");
    return;
  }
  platform::SetD3DCallLogging(false);
  script_kit::RunOptions options;
  options.fast = true;
  options.answers = {0};
  double frames = 0, seconds = 0, heapAfterFirstTalks = 0, heapAtEnd = 0;
  bool allEnded = true;
  for (auto _ : state) {
    for (int talk = 0; talk < Talks; ++talk) {
      script_kit::FilingLog log;
      script_kit::SceneRunner runner(game, log);
      const std::clock_t start = std::clock();
      const script_kit::SceneRun run = runner.Start("Bar", 60006, "", options);
      seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      frames += run.frames;
      allEnded = allEnded && run.ended;
      if (talk + 1 == FirstTalks) heapAfterFirstTalks = HeapInUseKb();
    }
    heapAtEnd = HeapInUseKb();
  }
  platform::SetD3DCallLogging(true);
  if (!allEnded) state.SkipWithError("a talk did not end");
  state.counters["frames_per_talk"] = frames / Talks / static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_frame"] = frames > 0 ? 1000.0 * seconds / frames : 0.0;
  state.counters["heap_after_10_talks_kB"] = heapAfterFirstTalks;
  state.counters["heap_after_1000_talks_kB"] = heapAtEnd;
  state.counters["heap_growth_kB"] = heapAtEnd - heapAfterFirstTalks;
  game.Close();
}
BENCHMARK(VeroTalksPlayed)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
