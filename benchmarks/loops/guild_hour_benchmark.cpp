// An hour of the magic guild (144,000 frames of 25 ms), update and draw, with
// Firin on her round and the two women swaying and nobody talking, in a
// started game on the recording device with its call log off. Reports the
// time a frame and the heap in use after the first minute and at the end:
// the routines' re-queued copies must be freed as they are replaced.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <platform/d3d8_testing.h>

#include <memory>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"
#include "GameData/NewGameReset.h"
#include "Loop/TTownLoop.h"
#include "support/started_game.h"

namespace {

using vorn_bench::StartedGame;

constexpr uint32_t HourFrames = 144000;
constexpr uint32_t MinuteFrames = 2400;

double HeapInUseKb() { return static_cast<double>(mallinfo2().uordblks) / 1024.0; }

void BM_GuildHour(benchmark::State& state) {
  StartedGame started;
  if (!started.started) {
    state.SkipWithError("the game did not start");
    return;
  }
  platform::SetD3DCallLogging(false);
  ResetGameData();
  double afterMinute = 0, atEnd = 0;
  bool routines = false;
  for (auto _ : state) {
    state.PauseTiming();
    auto guild = std::make_unique<TTownLoop>(started.game.get(), "hus00f_12_00.bmap", 1);
    state.ResumeTiming();
    for (uint32_t frame = 0; frame < HourFrames; ++frame) {
      guild->CallFrameUpdate();
      guild->Draw();
      if (frame + 1 == MinuteFrames) {
        state.PauseTiming();
        afterMinute = HeapInUseKb();
        TEventManager& events = *GetEventManager();
        routines = events.HasEventObject(52002) && events.GetEventObject(52002)->HasBackgroundCommands() &&
                   events.GetEventObject(52005)->HasBackgroundCommands() &&
                   events.GetEventObject(52006)->HasBackgroundCommands();
        state.ResumeTiming();
      }
    }
    state.PauseTiming();
    atEnd = HeapInUseKb();
    GetFieldManager()->LeaveMap();
    guild.reset();
    state.ResumeTiming();
  }
  platform::SetD3DCallLogging(true);
  if (!routines) state.SkipWithError("the guild's routines did not run");
  state.counters["time_per_frame"] =
      benchmark::Counter(static_cast<double>(HourFrames) * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  state.counters["heap_after_minute_kB"] = afterMinute;
  state.counters["heap_growth_kB"] = atEnd - afterMinute;
}
BENCHMARK(BM_GuildHour)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
