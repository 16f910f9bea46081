// The chapter's replay played whole from its pad script, unthrottled (the
// headless game's clock is manual) on the recording device with its call log
// off, its event trace kept as the replay test keeps it. The figures: the
// frames, the CPU seconds, their share of the playing time at 40 frames a
// second (the goal: under a fiftieth, and under 60 s in all) and the
// process's peak memory in MB (the goal: under 300).
#include <benchmark/benchmark.h>

#include <platform/d3d8_testing.h>

#include <ctime>
#include <fstream>
#include <string>

#include "Item/TItem.h"
#include "chapter_game.h"
#include "support/game/headless_game.h"
#include "support/replay/replay.h"

namespace {

// The peak resident set of the process (VmHWM), in MB.
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

void ChapterReplayed(benchmark::State& state) {
  const vorn_test::PadScript pad = vorn_test::PadScript::Load(std::string(REPLAY_DIR) + "/chapter.pad");
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SetItemSerialCounterForTesting(0);
    vorn_test::HeadlessGame game(ChapterGameOptions());
    vorn_test::EventTrace trace(vorn_test::EventTrace::Options{false, false, false, true});
    if (!game.Start()) {
      state.SkipWithError("the game did not start");
      return;
    }
    platform::SetD3DCallLogging(false);
    vorn_test::Replay replay(game, pad, trace);
    state.ResumeTiming();
    const std::clock_t start = std::clock();
    const bool played = replay.RunToEnd();
    seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.PauseTiming();
    platform::SetD3DCallLogging(true);
    if (!played) state.SkipWithError("the game stopped before the pad script's end");
    game.Close();
    state.ResumeTiming();
  }
  const double frames = static_cast<double>(pad.Length());
  const double runs = static_cast<double>(state.iterations());
  state.counters["frames"] = frames;
  state.counters["cpu_s"] = seconds / runs;
  state.counters["share_of_play_time"] = seconds / runs / (frames / 40.0);
  state.counters["peak_mb"] = PeakMegabytes();
}
BENCHMARK(ChapterReplayed)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
