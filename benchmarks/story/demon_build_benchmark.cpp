// One call of the demon's awakening (109 commands, the hero's figure, the
// glow's list on the demon, three idle commands) on the event stage with the
// hero, the demon and its seal. The figure is the CPU time of one build; the
// filed event is dropped between calls.
#include <benchmark/benchmark.h>

#include <string>

#include "Event/TEventObject.h"
#include "Event/niseScript/niseScript.h"
#include "Map/TMapEventRecord.h"
#include "support/event_figures.h"

namespace {

constexpr uint32_t Demon = 50001, Seal = 50002;

void DemonsAwakening(benchmark::State& state) {
  vorn_bench::EventStage stage;
  if (!stage.Start(state)) return;
  const auto mesh = vorn_bench::AddFigures(stage, {0u, Demon}, 32);
  // The seal is a plain object: no figure, nothing to animate.
  TMapEventRecord seal;
  seal.number = Seal;
  seal.name = "seal";
  GetEventManager()->AddEventObject(vornSDK::VTL::smart_ptr<TEventObject>(new TEventObject(seal, nullptr)));
  size_t filed = 0;
  for (auto _ : state) {
    niseScript::Event_06(0, std::string());
    state.PauseTiming();
    filed = GetEventManager()->GetPendingCount();
    vorn_bench::DropUnplayedEvent();
    state.ResumeTiming();
  }
  state.counters["commands"] = static_cast<double>(filed);
}
BENCHMARK(DemonsAwakening)->Unit(benchmark::kMillisecond);

}  // namespace
