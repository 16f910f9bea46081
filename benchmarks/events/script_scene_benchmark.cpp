// One call of a scene built with the script kit: a conversation of 25
// four-line pages with plate changes, gestures, poses and pauses (about 460
// commands) between two figures, the filing log off. The figure is the CPU
// time of one call; the filed event is dropped between calls.
#include <benchmark/benchmark.h>

#include <d3dx8.h>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Talk/ConversationFrame.h"
#include "support/event_figures.h"

namespace {

using namespace vornSDK;

constexpr uint32_t Partner = 50005;
constexpr int Pages = 25;

void TwentyFivePages() {
  using namespace niseScript;
  ScriptRun run("ScriptSceneBenchmark");
  frame::Conversation talk = frame::Prologue(Partner);
  frame::Opening("カル");
  for (int page = 0; page < Pages; ++page) {
    frame::PlateChange(page % 2 == 0 ? "ミルドーレ" : "カル");
    frame::Gesture(talk.partnerActor, 9, 1);
    frame::Page({";20そういえば、;15この町の北には", "古い塔があってな。", ";20昔から誰も近づかねえんだ。",
                 "気をつけろよ。;20"});
    frame::Pose(talk.heroActor, 6);
    frame::Pause(10);
    frame::Barrier();
  }
  frame::LastPage({";20じゃあな。"});
  frame::Epilogue(talk);
}

void ScriptScene(benchmark::State& state) {
  vorn_bench::EventStage stage;
  if (!stage.Start(state)) return;
  // Figures of twelve motions, so that every gesture and pose is filed.
  const auto mesh = vorn_bench::AddFigures(stage, {0u, Partner}, 12);
  size_t filed = 0;
  for (auto _ : state) {
    TwentyFivePages();
    state.PauseTiming();
    filed = GetEventManager()->GetPendingCount();
    vorn_bench::DropUnplayedEvent();
    state.ResumeTiming();
  }
  state.counters["commands"] = static_cast<double>(filed);
}
BENCHMARK(ScriptScene)->Unit(benchmark::kMillisecond);

}  // namespace
