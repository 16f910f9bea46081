// The storage keeper's lists at rest: idle frames (no button) of the bag list
// and of the storage list, one Execute of the menu with the message window's
// queue run before it and the draw of the menu lists with the sprite flush,
// in a started game on the recording device, with 255 stored items of each
// category's mask and a full bag. The CPU time and the allocations a frame
// are counted for each category.
#include <benchmark/benchmark.h>

#include <platform/d3d8_testing.h>

#include <memory>

#include "Event/TMessageWindow.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Storage/TBarnMenu.h"
#include "support/counted_allocations.h"
#include "support/menu_frames.h"
#include "support/menu_hero.h"

namespace {

// One of each category's kinds: a sword, a ring, body armour, a herb.
constexpr uint32_t Ids[] = {3200, 4103, 15050, 1};

struct FullStorage : vorn_bench::MenuHero {
  FullStorage() {
    if (!game.started) return;
    TItemManager& items = *GetItemManager();
    items.UnequipAll();
    for (uint32_t id : Ids) {
      for (uint32_t i = 0; i < TItemManager::StorageLimit; ++i) items.AddToStorage(items.CreateItem(id));
      for (TItemManager::ItemPtr item = items.CreateItem(id); items.AddToBag(item); item = items.CreateItem(id)) {
      }
    }
  }
};

std::unique_ptr<FullStorage> full;
FullStorage& Full() {
  if (!full) full = std::make_unique<FullStorage>();
  return *full;
}

// One frame as the town loop runs it: the tracker, the message window's
// queue, then the menu.
void Frame(TBarnMenu& menu) {
  SharedInput->buttonHistory[1] = SharedInput->buttonHistory[0];
  SharedInput->buttonHistory[0] = 0;
  SharedButtonTracker->Update();
  GetMessageWindow()->RunCommands();
  menu.Execute();
}

// The menu brought into the list of the side, waiting for input.
void EnterList(TBarnMenu& menu, uint32_t category, uint16_t side) {
  GetInterfaceManager()->ClearLists();
  menu.slides.Clear();
  menu.categoryKind = category;
  menu.state = &TBarnMenu::OpenLists;
  for (int i = 0; i < 200 && menu.state != &TBarnMenu::SelectSide; ++i) Frame(menu);
  menu.side = side;
  menu.state = side == TBarnMenu::BagSide ? &TBarnMenu::EnterBagList : &TBarnMenu::EnterStorageList;
  const TBarnMenu::State list = side == TBarnMenu::BagSide ? &TBarnMenu::BagList : &TBarnMenu::StorageList;
  for (int i = 0; i < 200 && (menu.state != list || menu.SlidesRunning()); ++i) Frame(menu);
  // The first frame in the list lights the row and shows its detail.
  Frame(menu);
  vorn_bench::DrawMenuLists();
}

void IdleFrames(benchmark::State& state, uint16_t side) {
  if (!Full().game.started) {
    state.SkipWithError("the game did not start");
    return;
  }
  TBarnMenu menu;
  EnterList(menu, static_cast<uint32_t>(state.range(0)), side);
  const TBarnMenu::State list = menu.state;
  long allocations = 0;
  platform::SetD3DCallLogging(false);
  for (auto _ : state) {
    allocations += vorn_bench::CountAllocations([&] {
      Frame(menu);
      vorn_bench::DrawMenuLists();
    });
  }
  platform::SetD3DCallLogging(true);
  if (menu.state != list) state.SkipWithError("the list did not stay");
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  GetInterfaceManager()->ClearLists();
}

void BagListIdle(benchmark::State& state) { IdleFrames(state, TBarnMenu::BagSide); }
void StorageListIdle(benchmark::State& state) { IdleFrames(state, TBarnMenu::StorageSide); }

}  // namespace

BENCHMARK(BagListIdle)->Arg(8)->Arg(16)->Arg(32)->Arg(263)->Unit(benchmark::kMicrosecond);
BENCHMARK(StorageListIdle)->Arg(8)->Arg(16)->Arg(32)->Arg(263)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  full.reset();
  benchmark::Shutdown();
  return 0;
}
