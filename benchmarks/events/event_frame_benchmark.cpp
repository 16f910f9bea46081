// An event of 2,000 commands over all seven channels (object, actor and
// message-window waits, type-out with pause codes, clears, dispatcher waits,
// camera and main-queue waits, waits for other commands and barriers) beside
// 300 filed idle event objects, run frame by frame to its end as the field
// loops run it. The figure is the CPU time per frame.
#include <benchmark/benchmark.h>

#include <d3dx8.h>

#include <vector>

#include "Event/TEventActor.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TWaitCommands.h"
#include "characters/character_fixture.h"
#include "support/event_stage.h"

namespace {

using namespace vornSDK;
using Command = VTL::smart_ptr<TEventCommand>;

constexpr uint32_t IdleObjects = 300;
constexpr uint32_t Groups = 200;  // of ten commands

// One group of ten commands, ending with a barrier.
void FileGroup(TEventManager& events, TEventActor* actor, uint32_t group) {
  TEventObject* object = events.GetEventObject(1 + group % IdleObjects);
  const uint32_t objectWait = events.AddCommand(Command(new TWaitCommand(object, 0)));
  events.AddCommand(Command(new TWaitForCommand(actor, objectWait)));
  const uint32_t message = events.AddCommand(Command(new TMessageCommand(";2あいう;1えお", 1)));
  events.AddCommand(Command(new TClearMessageCommand));
  events.AddCommand(Command(new TWaitCommand(EventChannelDispatch, 1)));
  events.AddCommand(Command(new TWaitCommand(EventChannelCamera, 0)));
  events.AddCommand(Command(new TWaitCommand(EventChannelMain, 1)));
  events.AddCommand(Command(new TWaitForCommand(EventChannelMain, message)));
  events.AddCommand(Command(new TWaitCommand(EventChannelMessage, 0)));
  events.AddCommand(Command(new TWaitCommand(EventChannelBarrier, 0)));
}

void EventFrames(benchmark::State& state) {
  vorn_bench::EventStage stage;
  if (!stage.Start(state)) return;
  TEventManager& events = *GetEventManager();
  // The actor stands in front of the current camera, a copy of a figure's model.
  DX8::CMesh8 mesh = character_test::MotionMesh({10});
  const VTL::smart_ptr<TCharacter> figure = character_test::MakeCharacter(
      stage.scene, {0, 0, 0}, 0.5f, TCharacter::RankEventFigure, &mesh, character_test::PartCloth());
  for (uint32_t number = 1; number <= IdleObjects; ++number) {
    events.AddEventObject(VTL::smart_ptr<TEventObject>(new TEventObject(number)));
  }
  uint64_t frames = 0;
  for (auto _ : state) {
    events.EventCameraOn();
    TEventActor* actor = CreateEventActor(&figure->GetModel(), TEventActor::LeftSide);
    events.BeginEvent();
    for (uint32_t group = 0; group < Groups; ++group) FileGroup(events, actor, group);
    while (events.IsEventRunning()) {
      events.Update();
      events.TakeSceneRequest();
      ++frames;
    }
  }
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["cpu_per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EventFrames)->Unit(benchmark::kMillisecond);

}  // namespace
