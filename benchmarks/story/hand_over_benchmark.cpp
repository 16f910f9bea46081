// The knight's hand-over at its largest: the other chapter's save holding
// 255 items of each of the six storage categories, this chapter's storage
// empty. The figure is the CPU time of the script call (the import, the
// count by category and the 1,530 items made and stored), goal one frame.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <ctime>

#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Event/TScriptManager.h"
#include "Item/TItemManager.h"
#include "handover_world.h"

namespace {

void HandOverOf1530Items(benchmark::State& state) {
  const script_kit::ScriptWorld world = handover_test::HandOverWorld();
  vorn_test::HeadlessGame game(world.GameOptions());
  if (!script_kit::EnterWorld(game, world)) {
    state.SkipWithError("the hand-over map was not entered");
    return;
  }
  vorn_tools::SavedInventory inventory;
  for (const uint32_t id : {1u, 3200u, 4103u, 15050u, 5001u, 5101u}) {
    for (const auto& item : handover_test::SavedMany(id, 255)) inventory.storage.push_back(item);
  }
  handover_test::WriteOtherChapter(inventory);
  const ScriptFunc script = TScriptManager::GetScript("Event_62");
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    handover_test::FillStorage({});
    GetEventManager()->SetGlobalFlag(62, 0);
    state.ResumeTiming();
    const std::clock_t start = std::clock();
    script(0, "");
    seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.PauseTiming();
    if (GetItemManager()->GetStorage().size() != 1530) state.SkipWithError("not every item was stored");
    (void)GetEventManager()->HoldEvent();
    GetMessageWindow()->ClearCommands();
    state.ResumeTiming();
  }
  state.counters["cpu_ms_per_call"] = 1000.0 * seconds / static_cast<double>(state.iterations());
  game.Close();
}
BENCHMARK(HandOverOf1530Items)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// The headless game needs the test fixtures' environment (its log folder
// among them), which GoogleTest sets up around its tests: the benchmarks run
// inside one.
TEST(HandOverBenchmark, Runs) { benchmark::RunSpecifiedBenchmarks(); }
