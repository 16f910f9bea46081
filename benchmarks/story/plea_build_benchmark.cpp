// One call of the band leader's plea, the story's largest scene (127
// commands, the hero's and the leader's figures, four idle commands), on the
// event stage with the two figures it names. The figure is the CPU time of
// one build; the filed event is dropped between calls.
#include <benchmark/benchmark.h>

#include <string>

#include "Event/niseScript/niseScript.h"
#include "support/event_figures.h"

namespace {

constexpr uint32_t Leader = 50001;

void LeadersPlea(benchmark::State& state) {
  vorn_bench::EventStage stage;
  if (!stage.Start(state)) return;
  // Figures of the person model's 41 motions, so that every motion is filed.
  const auto mesh = vorn_bench::AddFigures(stage, {0u, Leader}, 41);
  size_t filed = 0;
  for (auto _ : state) {
    niseScript::Event_05_02(0, std::string());
    state.PauseTiming();
    filed = GetEventManager()->GetPendingCount();
    vorn_bench::DropUnplayedEvent();
    state.ResumeTiming();
  }
  state.counters["commands"] = static_cast<double>(filed);
}
BENCHMARK(LeadersPlea)->Unit(benchmark::kMillisecond);

}  // namespace
