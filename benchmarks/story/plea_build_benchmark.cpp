// One call of the band leader's plea, the story's largest scene (127
// commands, the hero's and the leader's figures, four idle commands), on the
// event stage with the two figures it names. The figure is the CPU time of
// one build; the filed event is dropped between calls.
#include <benchmark/benchmark.h>

#include <d3dx8.h>

#include <string>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/niseScript.h"
#include "characters/character_fixture.h"
#include "support/event_stage.h"

namespace {

using namespace vornSDK;

constexpr uint32_t Leader = 50001;

void LeadersPlea(benchmark::State& state) {
  vorn_bench::EventStage stage;
  if (!stage.Start(state)) return;
  TEventManager& events = *GetEventManager();
  // Figures of the person model's 41 motions, so that every motion is filed.
  DX8::CMesh8 mesh = character_test::MotionMesh(std::vector<uint16_t>(41, 10));
  for (const uint32_t number : {0u, Leader}) {
    const VTL::smart_ptr<TCharacter> figure = character_test::MakeCharacter(
        stage.scene, {static_cast<float>(number % 7), 0, 2}, 0.5f, TCharacter::RankEventFigure, &mesh,
        character_test::PartCloth());
    events.AddEventObject(VTL::smart_ptr<TEventObject>(new TEventObject(number, figure)));
  }
  size_t filed = 0;
  for (auto _ : state) {
    niseScript::Event_05_02(0, std::string());
    state.PauseTiming();
    filed = events.GetPendingCount();
    // The event dropped unplayed: its commands, then its end releases the actors.
    events.HoldEvent();
    events.BeginEvent();
    events.Update();
    state.ResumeTiming();
  }
  state.counters["commands"] = static_cast<double>(filed);
}
BENCHMARK(LeadersPlea)->Unit(benchmark::kMillisecond);

}  // namespace
